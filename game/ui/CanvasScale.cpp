/*
 * Sets the canvas scaler from the screen shape and measures the resulting canvas width. Apply runs
 * at creation and again from Update when the screen size or bottom inset changes, while the width
 * is measured once, shortly after creation, into a static that WidthFor and ShiftOnWideScreen
 * read.
 */
#include "game/ui/CanvasScale.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace qb {

float CanvasScale::canvasWidth = -1;

// 9:16 is 0.5625 and gives 0; 3:4 gives 0.75 / 0.5625 = 1.333.
float CanvasScale::MatchFor(float aspect) { return aspect > 0.5625f ? aspect / 0.5625f : 0.f; }

void CanvasScale::Awake() {
    if (!canvasScaler) canvasScaler = GetComponent<CanvasScaler>();
    Apply();
    CallLater("GetWidth", 0.1f, [this] { GetWidth(); });
}

void CanvasScale::Apply() {
    Engine& e = Engine::Get();
    // Remembered even when there is no scaler, so Update does not call Apply again on each frame.
    fittedW_ = e.screenWidth();
    fittedH_ = e.screenHeight();
    fittedInset_ = e.bottomInset();
    const int usableH = fittedH_ - e.BottomInsetFor(fittedH_);
    // With no usable height the design shape stands in, which gives match 0 and no letterbox.
    const float aspect = usableH > 0 ? float(fittedW_) / float(usableH) : 0.5625f;
    if (!canvasScaler) return;
    canvasScaler->matchWidthOrHeight = MatchFor(aspect);
    canvasScaler->mode = LetterboxFor(aspect) ? CanvasScaler::Mode::Letterbox : CanvasScaler::Mode::MatchWidthOrHeight;
}

void CanvasScale::Update() {
    Engine& e = Engine::Get();
    if (e.screenWidth() != fittedW_ || e.screenHeight() != fittedH_ || e.bottomInset() != fittedInset_) Apply();
}

float CanvasScale::GetWidth() {
    if (canvasWidth > 0) return canvasWidth;
    Canvas* canvas = canvasScaler ? canvasScaler->GetComponent<Canvas>() : GetComponent<Canvas>();
    if (!canvas) {
        Log::Warning("CanvasScale: no canvas to measure");
        return canvasWidth;
    }
    Engine& e = Engine::Get();
    // Fitted first, so that the size read next belongs to the current screen.
    canvas->Fit(e.screenWidth(), e.screenHeight());
    canvasWidth = canvas->size().x;
    Log::Info(Format("Kuang {0}", canvasWidth));
    return canvasWidth;
}

float CanvasScale::WidthFor(const GameObject* inside) {
    if (canvasWidth > 0) return canvasWidth;
    // Not measured yet (no fitting canvas in the scene): the display's own canvas tells the same.
    const Canvas* canvas = inside ? RootCanvas(inside) : nullptr;
    return canvas ? canvas->size().x : 1080.f;
}

bool CanvasScale::ShiftOnWideScreen(RectTransform* display, float share) {
    if (!display) return false;
    const float width = WidthFor(display->gameObject());
    // The limit is 1134 units. A width of 1440 with share 0.25 moves the display to x = 360; a
    // width of 1120 leaves it alone.
    if (width / 1080.f <= 1.05f) return false;
    display->SetLocalPosition({share * width, display->localPosition().y});
    return true;
}

}  // namespace qb
