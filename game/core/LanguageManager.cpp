/*
 * Saves a language code before telling the listeners, so one that reads the store during the call
 * already finds the new code.
 */
#include "game/core/LanguageManager.h"

#include "game/core/MPlayerPrefs.h"

namespace qb {

Event<std::string>& LanguageManager::onLanguageChanged() {
    // Built on first use, so a binder may register at any time.
    static Event<std::string> e;
    return e;
}

void LanguageManager::SetupLanguage(const std::string& type) {
    MPlayerPrefs::SetLanguage(type);
    if (onLanguageChanged().Count() > 0) onLanguageChanged().Emit(type);
}

void LanguageManager::Start() { SetupLanguage(MPlayerPrefs::GetLanguage()); }

}  // namespace qb
