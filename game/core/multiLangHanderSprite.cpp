#include "game/core/multiLangHanderSprite.h"

#include <exception>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/LanguageManager.h"
#include "game/core/MPlayerPrefs.h"

namespace qb {

void multiLangHanderSprite::OnEnable() {
    onLanguageChanged(MPlayerPrefs::GetLanguage());
    // Every showing registers again (each broadcast then calls it once per showing); all go with the object.
    LanguageManager::onLanguageChanged().AddListener(this, [this](const std::string& t) { onLanguageChanged(t); });
}

void multiLangHanderSprite::onLanguageChanged(const std::string& type) {
    try {
        auto* image = GetComponent<Image>();
        if (!image) return;
        Assets* assets = Engine::Get().services().assets;
        auto load = [&](const std::string& name) -> SpritePtr { return assets ? assets->LoadSprite(name) : nullptr; };
        SpritePtr pic = key.empty() ? nullptr : load(type + key);
        if (!key.empty() && pic) {
            image->sprite = pic;
            if (!image->sprite) image->sprite = load("English" + key);
        } else {
            // Only full language names pick a field; two-letter codes land on English.
            if (type == "German") image->sprite = German;
            else if (type == "Swedish") image->sprite = Swedish;
            else if (type == "French") image->sprite = French;
            else if (type == "Polish") image->sprite = Polish;
            else if (type == "Dutch") image->sprite = Dutch;
            else if (type == "Spanish") image->sprite = Spanish;
            else if (type == "Portuguese") image->sprite = Portuguese;
            else if (type == "Italian") image->sprite = Italian;
            else image->sprite = English;
        }
        if (!image->sprite) image->sprite = load("English" + key);
        if (!image->sprite) image->sprite = English;
        image->SetNativeSize();
    } catch (const std::exception&) {
        // A broken picture leaves the widget as it was.
    }
}

}  // namespace qb
