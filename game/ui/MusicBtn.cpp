/*
 * Shows the stored music switch as a picture and flips it on a click. Show must follow
 * SwitchMusic, which stores the value the picture is chosen by.
 */
#include "game/ui/MusicBtn.h"

#include "engine/ui/Graphic.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/AudioManager.h"
#include "game/ui/SoundBtn.h"

namespace qb {

void MusicBtn::Awake() {
    if (!image) image = GetComponent<Image>();
    Show();
}

void MusicBtn::Show() {
    if (image) image->sprite = SwitchSprite(sprites, MPlayerPrefs::GetInt("Music"));
}

void MusicBtn::OnClick() {
    auto* audio = AudioManager::single;
    if (audio) audio->SwitchMusic();
    Show();
    if (audio) audio->PlayClick();
}

}  // namespace qb
