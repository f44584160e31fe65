// The background of a toggle: a picture shown behind it while the toggle is on.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class Image;
class Toggle;

class ToggleChange : public Behaviour {
public:
    Image* bg = nullptr;

    // Follows the toggle on this object. Bound to its value-changed event when created, so the
    // layout need not bind it (binding it again does no harm).
    void OnValueChanged();

    void Awake() override;

private:
    Toggle* toggle_ = nullptr;
};

}  // namespace qb
