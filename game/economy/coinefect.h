// The flash where a flying icon lands: grows and fades out each time it is switched on.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class coinefect : public Behaviour {
public:
    float s = 1.7f;  // the scale the flash grows to

    void OnEnable() override;
};

}  // namespace qb
