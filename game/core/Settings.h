// Build settings (hosts, ids, keys) from the shipped settings.json or --settings FILE, plus the
// few run options the app passes to the game. Read once at start; never derived from other input.
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qb {

// What the command line hands to the game.
struct GameOptions {
    std::string settingsFile;               // "" = data/settings.json
    std::optional<std::string> configHost;  // absent = the setting; "" = no network
    std::optional<std::string> pictureHost;
    bool testMode = false;
};

class Settings {
public:
    static Settings& Get();

    // Reads the file; a missing or malformed file is logged and leaves the defaults (offline).
    static void Load(const std::string& path);
    // Loads the settings named by the options (or the shipped ones from dataDir) and applies the
    // command-line overrides.
    static void Setup(const GameOptions& options, const std::string& dataDir);
    static void Reset();

    // Configuration host base address ("https://host[:port][/path]"), "" when offline.
    std::string configHost;
    std::string pictureHost;
    std::string appOpenAdUnitId;
    nlohmann::json raw = nlohmann::json::object();  // every key, for readers of other settings
    bool loaded = false;

    // A base address the game may reach: "https://..." (any host), or from the command line also
    // "http://" on the loopback interface for local testing. No query, fragment, blanks or quotes.
    static bool IsAcceptableHost(const std::string& base, bool fromCommandLine);
    // Drops trailing slashes.
    static std::string NormaliseBase(const std::string& base);
};

}  // namespace qb
