// Press feedback: the element shrinks a little while pressed and grows back when released or
// when the finger slides off it.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace qb {

class RectTransform;

class ButtonAnim : public Behaviour, public IPointerHandler {
public:
    RectTransform* target = nullptr;  // the element to scale; this object when left empty
    float s = 0.95f;                  // press factor
    float s0 = 0;                     // resting horizontal scale, recorded when created

    void Awake() override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

private:
    void ScaleTo(float scale);
    void Rerecord();
    TweenHandle anim_;
};

}  // namespace qb
