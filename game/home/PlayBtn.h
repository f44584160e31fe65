// The home screen's Play button: shows the level, spends the entry price and goes to the quiz
// behind the curtain; too few coins open the shop's coin offer instead.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class Text;

class PlayBtn : public Behaviour {
public:
    Text* levelText = nullptr;
    Text* priceText = nullptr;  // optional: the price beside the coin

    void OnClick();
    void ShowLabel();
    void Awake() override;
    void OnEnable() override;
};

}  // namespace qb
