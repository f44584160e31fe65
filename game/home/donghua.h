// An endless decoration animation (spin, blink, breathe or pulse), paused while hidden.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace qb {

class donghua : public Behaviour {
public:
    int Type = 0;        // 0 spin, 1 blink, 2 breathe, 3 pulse
    float zerotype = 1;  // turns per 10 s for the spin; negative turns the other way
    TweenHandle tween;   // kept for kinds 0 to 2

    void Pause();
    void Restart();
    // One short vertical squash.
    void suDongh();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qb
