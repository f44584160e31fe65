// Keys 1 to 4 answer the four options in screen order, as a tap would, on a desktop keyboard.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class AnswerKeys : public Behaviour {
public:
    void Update() override;
};

}  // namespace qb
