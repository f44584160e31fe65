// The tutorial's pointing hand: bobs up and down by itself, easing in at each turning point.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

class hand : public Behaviour {
public:
    Vec3 up;    // world position 0.2 units above where it started
    Vec3 down;  // where it started

    void Start() override;

private:
    Routine Bob();
};

}  // namespace qb
