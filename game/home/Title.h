// A level number drawn with digit pictures, showing only its significant digits.
#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace qb {

class Image;

class Title : public Behaviour {
public:
    static Title* _instance;

    std::vector<SpritePtr> num;     // digits 0 to 9
    std::array<Image*, 4> lvImg{};  // thousands, hundreds, tens, units

    void UpdateTitle(int level);
    // How many digits a level shows (1 to 4).
    static int DigitCount(int level);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace qb
