/*
 * Shows the stored sound setting as a picture and a size, and flips it on a click. Show reads the
 * setting again each time, so it has to run after SwitchSound.
 */
#include "game/ui/SoundBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/AudioManager.h"

namespace qb {

SpritePtr SwitchSprite(const std::vector<SpritePtr>& sprites, int value) {
    size_t i = value == 0 ? 0 : 1;
    // A list that is too short gives no sprite instead of an out-of-range read: with one sprite,
    // value 1 returns null.
    return i < sprites.size() ? sprites[i] : nullptr;
}

void SoundBtn::Awake() {
    if (!image) image = GetComponent<Image>();
    Show();
}

void SoundBtn::Show() {
    const int v = MPlayerPrefs::GetInt("Sound");
    if (image) image->sprite = SwitchSprite(sprites, v);
    const float side = v != 0 ? 203.f : 193.f;
    transform()->sizeDelta = {side, side};
}

void SoundBtn::OnClick() {
    auto* audio = AudioManager::single;
    if (audio) audio->SwitchSound();
    Show();
    if (audio) audio->PlayClick();
}

}  // namespace qb
