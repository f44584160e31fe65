// Image binder: shows the picture of the current language and follows language changes.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class multiLangHanderSprite : public Behaviour {
public:
    std::string key;  // with a key, the packed picture <language><key> is looked up first
    SpritePtr English, Spanish, German, French, Portuguese, Italian, Polish, Dutch, Swedish;

    // Each showing applies the stored code and registers once more.
    void OnEnable() override;
    void onLanguageChanged(const std::string& type);
};

}  // namespace qb
