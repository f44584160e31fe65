// "Tap here" while something waits for the player's tap: a pointing hand that presses and a
// word, and optionally an idle wobble of the thing itself. Shown and hidden by its owner.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace qb {

class GameObject;
class RectTransform;

class TapCue : public Behaviour {
public:
    GameObject* cue = nullptr;        // the hand and the word
    RectTransform* hand = nullptr;    // presses down and back
    RectTransform* wobble = nullptr;  // rocks while waiting; left alone when null
    float wobbleDegrees = 4;

    void Show();
    void Hide();
    bool showing() const { return showing_; }

    void OnDisable() override { Hide(); }

private:
    bool showing_ = false;
    Vec2 handRest_{};
    TweenHandle press_, rock_;
};

}  // namespace qb
