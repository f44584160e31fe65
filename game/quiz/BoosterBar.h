// The booster bar: lays the boosters that show out side by side, centred, so a hidden one leaves
// no gap. The tutorial switches the layout off while it lifts a booster out of the bar.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace qb {

class GameObject;

class BoosterBar : public Behaviour {
public:
    std::vector<GameObject*> items;  // in bar order
    float spacing = 280;
    bool autoLayout = true;

    void LateUpdate() override;
    // Where the k-th of n shown boosters sits.
    static float SlotX(int k, int n, float spacing) { return (float(k) - float(n - 1) / 2.f) * spacing; }
};

}  // namespace qb
