/*
 * Draws a settings switch from its stored value and lets a click flip the music one. The click
 * goes through AudioManager first and Refresh comes last, so the picture shows the value the
 * switch left behind.
 */
#include "game/ui/SettingMusicBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/MPlayerPrefs.h"
#include "game/ui/AudioManager.h"

namespace qb {

void ShowSwitchState(const char* key, GameObject* gou, Image* icon, const SpritePtr& normal, const SpritePtr& grey) {
    const bool on = MPlayerPrefs::GetInt(key) == 1;
    if (gou) gou->SetActive(!on);
    if (icon) icon->sprite = on ? normal : grey;
}

void SettingMusicBtn::Refresh() { ShowSwitchState("Music", gou, icon, normal, grey); }

void SettingMusicBtn::OnClick() {
    if (auto* audio = AudioManager::single) {
        audio->SwitchMusic();
        audio->PlayClick();
    }
    Refresh();
}

}  // namespace qb
