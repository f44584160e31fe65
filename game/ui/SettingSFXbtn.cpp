#include "game/ui/SettingSFXbtn.h"

#include "game/ui/AudioManager.h"
#include "game/ui/SettingMusicBtn.h"

namespace qb {

void SettingSFXbtn::Refresh() { ShowSwitchState("Sound", gou, icon, normal, grey); }

void SettingSFXbtn::OnClick() {
    // Switch first, so turning sound off is silent and turning it on clicks.
    if (auto* audio = AudioManager::single) {
        audio->SwitchSound();
        audio->PlayClick();
    }
    Refresh();
}

}  // namespace qb
