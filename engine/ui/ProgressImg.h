// A left-anchored bar whose width shows a fraction of its full width (the loading bar, card bars).
#pragma once
#include "engine/core/Component.h"

namespace qb {

class ProgressImg : public Behaviour {
public:
    float width = 0, height = 0;  // the full size, taken when the bar is created

    void Awake() override;
    // Not clamped: callers pass 0 to 1.
    void UpdateProgress(float progress);
};

}  // namespace qb
