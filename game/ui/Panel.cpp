#include "game/ui/Panel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void Panel::StopAnim() {
    anim_.Kill();
    anim_ = TweenHandle();
}

void Panel::Open(float dt) {
    StopAnim();
    gameObject()->SetActive(true);
    if (dt <= 0) {
        transform()->localScale = Vec3::One();
        return;
    }
    transform()->localScale = {0, 0, 0};
    anim_ = DOScale(transform(), 1.f, dt).SetEase(Ease::OutBack);
}

void Panel::Close(float dt) {
    StopAnim();
    if (dt <= 0) {
        transform()->localScale = {0, 0, 0};
        gameObject()->SetActive(false);
        return;
    }
    Ref<Panel> self(this);
    anim_ = DOScale(transform(), 0.f, dt).SetEase(Ease::InBack).OnComplete([self] {
        if (auto* p = self.Get()) p->gameObject()->SetActive(false);
    });
}

void Panel::SetScaleNow(float scale) {
    StopAnim();
    transform()->localScale = {scale, scale, scale};
}

void Panel::ScaleBack(float dt, float delay) {
    StopAnim();
    anim_ = DOScale(transform(), 1.f, dt).SetEase(Ease::OutBack).SetDelay(delay);
}

}  // namespace qb
