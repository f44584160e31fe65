// A music switch for other screens: one picture per stored value (0 off, 1 on).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class MusicBtn : public Behaviour {
public:
    std::vector<SpritePtr> sprites;
    Image* image = nullptr;

    void OnClick();
    void Show();
    void Awake() override;
};

}  // namespace qb
