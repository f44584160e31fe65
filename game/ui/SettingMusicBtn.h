// The settings panel's music switch: the off mark and a grey icon while "Music" is not 1.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class SettingMusicBtn : public Behaviour {
public:
    GameObject* gou = nullptr;  // the "off" mark over the switch
    Image* icon = nullptr;
    SpritePtr normal, grey;

    void OnClick();
    void Refresh();
    void OnEnable() override { Refresh(); }
};

// Shared by the two settings switches: shows the state of one stored switch.
void ShowSwitchState(const char* key, GameObject* gou, Image* icon, const SpritePtr& normal, const SpritePtr& grey);

}  // namespace qb
