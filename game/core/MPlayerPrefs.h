// Thin wrapper over the engine's persistent key-value store: no prefix, no cache, just the boolean
// encoding and the "Language" shorthands. Without a store (a bare test engine) reads give the
// store's own defaults and writes are dropped with a log line.
#pragma once
#include <string>

namespace qb {

class KeyValueStore;

class MPlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    static void SetBool(const std::string& key, bool value);
    // True only when the key exists and holds exactly 1.
    static bool GetBool(const std::string& key);

    static void SetLanguage(const std::string& code);
    static std::string GetLanguage();

    // Durable write now, for the few callers that must not lose their mark to a crash.
    static void Save();

private:
    static KeyValueStore* Store();
};

}  // namespace qb
