// Fits the canvas to the device: screens wider than 9:16 match more of the height, and the
// measured canvas width is kept once per process for the screens that place by it.
#pragma once
#include "engine/core/Component.h"

namespace qb {

class CanvasScaler;
class Camera;
class GameObject;
class RectTransform;

class CanvasScale : public Behaviour {
public:
    CanvasScaler* canvasScaler = nullptr;
    Camera* camera = nullptr;
    static float canvasWidth;  // -1 until measured

    // The width-or-height match for a screen aspect (width / height).
    static float MatchFor(float aspect);
    float GetWidth();

    void Awake() override;
    // A desktop window can change shape at any time: the fit follows it.
    void Update() override;
    // Wider than 3:4 is no phone but a desktop window: the portrait layout is letterboxed in it.
    static bool LetterboxFor(float aspect) { return aspect > 0.75f; }

    // The canvas width as measured, or, before it is measured, the width of the canvas `inside` sits on.
    static float WidthFor(const GameObject* inside);
    // On screens wider than the design (canvas width / 1080 above 1.05), moves `display` to
    // x = share × canvas width, keeping its height. Answers whether it moved.
    static bool ShiftOnWideScreen(RectTransform* display, float share);

private:
    void Apply();
    int fittedW_ = 0, fittedH_ = 0, fittedInset_ = 0;
};

}  // namespace qb
