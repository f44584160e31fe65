/*
 * Runs two endless tweens between Show and Hide. The showing_ flag makes repeated calls harmless;
 * without it a second Show could record a half-pressed hand as its rest position.
 */
#include "game/ui/TapCue.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void TapCue::Show() {
    if (showing_) return;
    showing_ = true;
    if (cue) cue->SetActive(true);
    if (hand) {
        handRest_ = hand->anchoredPosition;
        press_ = TweenAnchorPosY(hand, handRest_.y - 26, 0.45f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    }
    if (wobble) {
        // Starting at one extreme makes the yoyo symmetric: 4 degrees rocks between -4 and 4.
        wobble->localRotation = -wobbleDegrees;
        rock_ = TweenLocalRotate(wobble, wobbleDegrees, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

void TapCue::Hide() {
    if (!showing_) return;
    showing_ = false;
    // The tweens stop before the poses are restored, or they would go on moving them.
    press_.Kill();
    rock_.Kill();
    if (hand) hand->anchoredPosition = handRest_;
    if (wobble) wobble->localRotation = 0;
    if (cue) cue->SetActive(false);
}

}  // namespace qb
