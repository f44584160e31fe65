// A sound switch for other screens: one picture per stored value (0 off, 1 on), a touch larger when on.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class SoundBtn : public Behaviour {
public:
    std::vector<SpritePtr> sprites;  // [0] off, [1] on
    Image* image = nullptr;          // the image on this object when left empty

    void OnClick();
    void Show();
    void Awake() override;
};

// The picture of a stored switch value; values other than 0 and 1 read as on.
SpritePtr SwitchSprite(const std::vector<SpritePtr>& sprites, int value);

}  // namespace qb
