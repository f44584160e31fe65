#include "game/ui/ButtonAnim.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void ButtonAnim::Awake() {
    if (!target) target = transform();
    s0 = target->localScale.x;
}

// Created while its element stood at scale 0 (a panel not yet opened): take the real size now.
void ButtonAnim::Rerecord() {
    if (!target) target = transform();
    if (!(s0 > 0)) s0 = target->localScale.x;
}

void ButtonAnim::ScaleTo(float scale) {
    anim_.Kill();
    anim_ = TweenScale(target, Vec3{scale, scale, scale}, 0.1f);
}

void ButtonAnim::OnPointerDown(const PointerEvent&) {
    Rerecord();
    ScaleTo(s * s0);
}

void ButtonAnim::OnPointerUp(const PointerEvent&) {
    Rerecord();
    ScaleTo(s0);
}

void ButtonAnim::OnPointerExit(const PointerEvent&) {
    Rerecord();
    ScaleTo(s0);
}

}  // namespace qb
