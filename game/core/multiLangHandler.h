// Text binder: shows its key's text in the current language and follows every language change.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace qb {

class multiLangHandler : public Behaviour {
public:
    std::string LangKey;  // the object's name unless the layout sets one
    // Fonts for scripts that need their own face; kept for the layout, no code path uses them.
    std::string devanagariFont, normalFont;

    void Awake() override;
    void OnEnable() override;
    void onLanguageChanged(const std::string& type);
};

}  // namespace qb
