// The success panel's next-level button: pays the level price and opens the wheel again.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class Text;

class NextBtn : public Behaviour {
public:
    Text* levelText = nullptr;

    void SetLevelText();
    void Next();
};

}  // namespace qb
