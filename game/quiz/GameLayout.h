// Lifts the booster row and the option block on screens taller than 9:16, into the extra room.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

class RectTransform;

class GameLayout : public Behaviour {
public:
    RectTransform* Buttons = nullptr;
    RectTransform* Options = nullptr;

    void Start() override;

    // The lift of each block for a screen of w x h pixels: {Buttons, Options}; zero when not taller.
    static Vec2 Offsets(int w, int h);
};

}  // namespace qb
