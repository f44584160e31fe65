/*
 * Shows and hides a panel by scaling its transform, with anim_ holding the one tween in progress.
 * Each scale request stops that tween first. Both events are emitted before the animation starts,
 * so on PanelClosed the object has not yet been hidden by this close.
 */
#include "game/ui/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"

namespace qb {

void Panel::StopAnim() {
    anim_.Kill();
    anim_ = TweenHandle();
}

void Panel::Open(float dt) {
    StopAnim();
    gameObject()->SetActive(true);
    GameEvents::PanelOpened.Emit(this);
    if (dt <= 0) {
        transform()->localScale = Vec3::One();
        return;
    }
    transform()->localScale = {0, 0, 0};
    anim_ = TweenScale(transform(), 1.f, dt).SetEase(Ease::OutBack);
}

void Panel::Close(float dt) {
    StopAnim();
    GameEvents::PanelClosed.Emit(this);
    if (dt <= 0) {
        transform()->localScale = {0, 0, 0};
        gameObject()->SetActive(false);
        return;
    }
    // The tween may finish after the panel is destroyed, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<Panel> self(this);
    anim_ = TweenScale(transform(), 0.f, dt).SetEase(Ease::InBack).OnComplete([self] {
        if (auto* p = self.Get()) p->gameObject()->SetActive(false);
    });
}

void Panel::SetScaleNow(float scale) {
    StopAnim();
    transform()->localScale = {scale, scale, scale};
}

void Panel::ScaleBack(float dt, float delay) {
    StopAnim();
    anim_ = TweenScale(transform(), 1.f, dt).SetEase(Ease::OutBack).SetDelay(delay);
}

}  // namespace qb
