// The try-again / home buttons that replace the options after a give-up. Showing them may place
// an interstitial (the give-up gate); try again pays for a new spin of the wheel.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace qb {

class CanvasGroup;
class GameObject;
class RectTransform;

class FailButton : public Behaviour {
public:
    GameObject* daoju = nullptr;           // the booster bar, hidden while these buttons show
    RectTransform* continuebtn = nullptr;  // the try-again button, which pulses
    TweenHandle tween;                     // that pulse
    AnimationCurve ease;                   // its curve, set in the layout
    CanvasGroup* group = nullptr;          // the group's own opacity, faded in when shown

    // Set by the layout: leaves for a scene (through the curtain when there is one).
    std::function<void(const std::string&)> loadScene;

    void OnEnable() override;
    void OnDisable() override;

    void TryAgain();
    void Home();
    void DelayShowAd();
};

}  // namespace qb
