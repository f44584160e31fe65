/*
 * Slides the speech bubble in and fades it out together with the overlay passed by the caller.
 * Record keeps the resting colour and positions once; Show starts from them and Hide leaves them
 * by tweens. Both stop running tweens first, so that one call can follow another before its
 * animation has ended.
 */
#include "game/home/Tips.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

namespace {
const Color kShade{0, 0, 0, 0.5f};
}

void Tips::Awake() { Record(); }

// Show and Hide call this too, as either may come before Awake. It must run only once: later the
// bubble may be faded or shifted, and those values would become its home.
void Tips::Record() {
    if (recorded_) return;
    recorded_ = true;
    if (tipsText) textColor_ = tipsText->color;
    if (head) headPos_ = head->transform()->localPosition();
    if (frame) framePos_ = frame->transform()->localPosition();
    height_ = transform()->localPosition().y;
}

void Tips::SetReverse(int s) {
    float x = s < 0 ? -1.f : 1.f;
    for (Graphic* g : {static_cast<Graphic*>(head), static_cast<Graphic*>(frame), static_cast<Graphic*>(tipsText)})
        if (g) g->transform()->localScale.x = x;
}

void Tips::Show(Image* mask) {
    Record();
    // Each showing starts unmirrored, so a caller that wants the mirrored bubble must call
    // SetReverse after Show.
    SetReverse(1);
    gameObject()->SetActive(true);
    RectTransform* rt = transform();
    Tweens::Kill(rt);
    rt->SetLocalPosition({rt->localPosition().x, height_});
    // Head and frame start at their recorded place and slide to x 0, keeping their own y.
    auto enter = [](Image* img, Vec2 home) {
        if (!img) return;
        img->gameObject()->SetActive(true);
        Tweens::Kill(img);
        Tweens::Kill(img->transform());
        img->color = Color::White();
        img->transform()->SetLocalPosition(home);
        TweenLocalMove(img->transform(), {0, home.y}, 0.2f);
    };
    enter(head, headPos_);
    enter(frame, framePos_);
    if (tipsText) {
        Tweens::Kill(tipsText);
        tipsText->color = textColor_;
    }
    if (mask) {
        mask->gameObject()->SetActive(true);
        Tweens::Kill(mask);
        TweenColor(mask, kShade, 0.2f);
    }
}

void Tips::Hide(Image* mask, float t) {
    Record();
    RectTransform* rt = transform();
    Color faded = textColor_;
    faded.a = 0;
    // Shared ending of both paths. The overlay gets its shade back only after it has been
    // deactivated.
    auto finish = [this, mask, t] {
        if (mask) mask->gameObject()->SetActive(false);
        if (head) head->gameObject()->SetActive(false);
        if (frame) frame->gameObject()->SetActive(false);
        gameObject()->SetActive(false);
        if (mask) {
            Tweens::Kill(mask);
            if (t <= 0) mask->color = kShade;
            else TweenColor(mask, kShade, t);
        }
    };
    for (Graphic* g : {static_cast<Graphic*>(mask), static_cast<Graphic*>(head), static_cast<Graphic*>(frame),
                       static_cast<Graphic*>(tipsText)})
        if (g) Tweens::Kill(g);
    Tweens::Kill(rt);
    // With no duration everything is set directly and finish runs before Hide returns.
    if (t <= 0) {
        if (mask) mask->color = Color(0, 0, 0, 0);
        if (tipsText) tipsText->color = faded;
        rt->SetLocalPosition({rt->localPosition().x, height_ + 200});
        finish();
        return;
    }
    if (mask) TweenColor(mask, Color(0, 0, 0, 0), t);
    if (head) TweenColor(head, Color(1, 1, 1, 0), t);
    if (frame) TweenColor(frame, Color(1, 1, 1, 0), t);
    if (tipsText) TweenColor(tipsText, faded, t);
    // The bubble rises 200 units while fading, and the end of this move triggers finish; Show puts
    // it back to height_.
    TweenLocalMoveY(rt, height_ + 200, t).OnComplete(finish);
}

}  // namespace qb
