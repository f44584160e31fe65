/*
 * Keeps a Text widget in the interface language, both when it is enabled and when a change is
 * broadcast.
 */
#include "game/core/multiLangHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/LanguageManager.h"
#include "game/core/MPlayerPrefs.h"
#include "game/core/multiLangConst.h"

namespace qb {

void multiLangHandler::Awake() {
    // Without a key of its own, the object's name serves as one.
    if (LangKey.empty()) LangKey = gameObject()->name;
    LanguageManager::onLanguageChanged().AddListener(this, [this](const std::string& t) { onLanguageChanged(t); });
}

void multiLangHandler::OnEnable() { onLanguageChanged(MPlayerPrefs::GetLanguage()); }

void multiLangHandler::onLanguageChanged(const std::string& type) {
    // A missing widget, language or key leaves the text as it was.
    auto* text = GetComponent<Text>();
    if (!text) return;
    // GetValue would log an error and hand back a fallback here, overwriting the existing text.
    if (auto v = multiLangConst::TryGetValue(type, LangKey)) text->text = *v;
}

}  // namespace qb
