// A modal screen: opened and closed by the panel manager with a scale-in / scale-out animation.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

namespace qb {

class Panel : public Behaviour {
public:
    // Whether the Back key may close this panel (the scene layout turns it off where needed).
    bool easytoClose = true;
    // What Space or Enter taps while this panel is on top (desktop habit); none where a key press
    // should not choose for the player.
    Ref<Button> defaultButton;

    // Shows the panel and grows it from 0 to 1 over dt seconds (out-back); dt <= 0 stands it at
    // full size at once.
    void Open(float dt);
    // Shrinks it to 0 over dt seconds (in-back), then hides it.
    void Close(float dt);

    // Manager side: the scale of a panel left open under a stacked one.
    void SetScaleNow(float scale);
    // Grows it back to 1 over dt seconds (out-back) after `delay` seconds.
    void ScaleBack(float dt, float delay);

private:
    // One animation at a time: a new request replaces the running one, so a panel reopened
    // while its close animation runs is not hidden when that animation would have ended.
    void StopAnim();
    TweenHandle anim_;
};

}  // namespace qb
