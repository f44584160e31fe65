// The rating prompt shown after chosen levels: five stars, a Rate button that opens the store
// page for a full rating, and a shake when the player rates with no star.
#pragma once
#include <array>

#include "engine/core/Component.h"

namespace qb {

class Image;
class RectTransform;

class RatePanel : public Behaviour {
public:
    static RatePanel* single;

    std::array<Image*, 5> stars{};
    RectTransform* panel = nullptr;  // the body that shakes
    int rate = 5;
    bool isBounce = false;

    static int openCount();

    void Open();
    void OnClickStar(int n);
    void OnRateBtnClick();
    void CloseRatePanel();
    void RatePoint(int n);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine Bounce();
    void Dismiss();
};

}  // namespace qb
