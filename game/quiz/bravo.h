// The praise banner's grade picture.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class bravo : public Behaviour {
public:
    Image* title = nullptr;
    SpritePtr excellent, great, good;

    void SetBravo(int restTime);
};

}  // namespace qb
