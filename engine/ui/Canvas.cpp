/*
 * Derives one uniform scale, a canvas size and a pixel offset from the screen size, then uses them
 * to convert points both ways. The conversions read what Fit last stored, so Fit must run again
 * whenever the screen size changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qb {

void Canvas::Fit(int w, int h) {
    if (w <= 0 || h <= 0) return;
    int inset = 0;
    if (Engine* e = Engine::Current(); e && !ignoreBottomInset) inset = e->BottomInsetFor(h);
    h -= inset;
    auto* scaler = GetComponent<CanvasScaler>();
    Vec2 ref = scaler ? scaler->referenceResolution : Vec2{float(w), float(h)};
    if (ref.x <= 0 || ref.y <= 0) ref = {1080, 1920};
    float sx = float(w) / ref.x, sy = float(h) / ref.y;
    offset_ = {0, 0};
    if (scaler && scaler->mode == CanvasScaler::Mode::Letterbox) {
        scale_ = std::min(sx, sy);
        size_ = ref;
        offset_ = {(float(w) - ref.x * scale_) / 2, (float(h) - ref.y * scale_) / 2};
    } else {
        // With sx = 2, sy = 0.5 and m = 0.5 the logs 1 and -1 cancel, giving scale 1.
        float m = scaler ? Clamp01(scaler->matchWidthOrHeight) : 0.f;
        // Interpolating in log space keeps a 2x wider screen and a 2x taller one symmetric.
        scale_ = std::pow(2.f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        size_ = {float(w) / scale_, float(h) / scale_};
    }
    // Added last because the fit above used the height without the inset; offsets count from the
    // bottom, so this lifts the canvas over the strip.
    offset_.y += float(inset);
}

Vec2 Canvas::ScreenToCanvas(Vec2 s, int screenH) const {
    return {(s.x - offset_.x) / scale_, (float(screenH) - s.y - offset_.y) / scale_};
}

Vec2 Canvas::CanvasToScreen(Vec2 c, int screenH) const {
    return {c.x * scale_ + offset_.x, float(screenH) - (c.y * scale_ + offset_.y)};
}

}  // namespace qb
