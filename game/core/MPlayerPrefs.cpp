/*
 * Each call asks Store() for the current engine's key-value store again and forwards to it, so no
 * store pointer is kept between calls. The boolean and language calls build on the integer and
 * string ones and inherit what those do when there is no store.
 */
#include "game/core/MPlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/PlayerKeyManager.h"

namespace qb {

KeyValueStore* MPlayerPrefs::Store() {
    Engine* e = Engine::Current();
    KeyValueStore* s = e ? e->services().store : nullptr;
    if (!s) {
        // The flag lasts as long as the process, so the error is logged once, even if a later
        // engine also lacks a store.
        static bool warned = false;
        if (!warned) Log::Error("MPlayerPrefs: no key-value store; progress is not kept");
        warned = true;
    }
    return s;
}

void MPlayerPrefs::SetInt(const std::string& key, int value) {
    if (auto* s = Store()) s->SetInt(key, value);
}
int MPlayerPrefs::GetInt(const std::string& key) {
    auto* s = Store();
    return s ? s->GetInt(key) : 0;
}
void MPlayerPrefs::SetFloat(const std::string& key, float value) {
    if (auto* s = Store()) s->SetFloat(key, value);
}
float MPlayerPrefs::GetFloat(const std::string& key) {
    auto* s = Store();
    return s ? s->GetFloat(key) : 0.f;
}
void MPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Store()) s->SetString(key, value);
}
std::string MPlayerPrefs::GetString(const std::string& key) {
    auto* s = Store();
    return s ? s->GetString(key) : std::string();
}
bool MPlayerPrefs::HasKey(const std::string& key) {
    auto* s = Store();
    return s && s->HasKey(key);
}
void MPlayerPrefs::DeleteKey(const std::string& key) {
    if (auto* s = Store()) s->DeleteKey(key);
}

void MPlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
// A missing key is false whatever GetInt would give for it, and so is a stored number other than
// 1, such as 2 or -1.
bool MPlayerPrefs::GetBool(const std::string& key) { return HasKey(key) && GetInt(key) == 1; }

void MPlayerPrefs::SetLanguage(const std::string& code) { SetString(PlayerKeyManager::LANGUAGE, code); }
std::string MPlayerPrefs::GetLanguage() { return GetString(PlayerKeyManager::LANGUAGE); }

void MPlayerPrefs::Save() {
    if (auto* s = Store()) s->Save();
}

}  // namespace qb
