// The settings panel's sound switch: the off mark and a grey icon while "Sound" is not 1.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class SettingSFXbtn : public Behaviour {
public:
    GameObject* gou = nullptr;
    Image* icon = nullptr;
    SpritePtr normal, grey;

    void OnClick();
    void Refresh();
    void OnEnable() override { Refresh(); }
};

}  // namespace qb
