// Root of a drawn tree: its size comes from the scaler fitting the reference resolution to the screen.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

class CanvasScaler : public Component {
public:
    enum class Mode { MatchWidthOrHeight, Letterbox };
    Mode mode = Mode::MatchWidthOrHeight;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0: fit the width, 1: fit the height (log-interpolated between)
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Fits the whole screen, ignoring the engine's bottom inset (the canvas that draws the banner).
    bool ignoreBottomInset = false;

    // Recomputes size, scale and offset for a screen of w x h pixels.
    void Fit(int w, int h);
    Vec2 size() const { return size_; }
    float scaleFactor() const { return scale_; }
    Vec2 offset() const { return offset_; }  // screen pixels of the letterbox bars and inset (left, bottom)
    // Screen pixels (origin top-left) to canvas units (origin bottom-left), and back.
    Vec2 ScreenToCanvas(Vec2 screen, int screenH) const;
    Vec2 CanvasToScreen(Vec2 canvas, int screenH) const;

private:
    Vec2 size_{1080, 1920};
    float scale_ = 1;
    Vec2 offset_{0, 0};
};

}  // namespace qb
