// Tall-screen adaptation of the quiz screen.
#include "game/quiz/GameLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace qb {

Vec2 GameLayout::Offsets(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0};
    float aspect = float(w) / float(h);
    if (h <= 1920 || 0.5625f - aspect <= 0.01f) return {0, 0};
    // Height in excess of 1920 once the screen is scaled to 1080 wide, in units of 420: 1080 x
    // 2340 gives k = 1 and lifts of 120 and 90, 1080 x 2130 half of each.
    float k = (1080.f / aspect - 1920.f) / 420.f;
    return {120.f * k, 90.f * k};
}

void GameLayout::Start() {
    Engine& e = Engine::Get();
    Vec2 lift = Offsets(e.screenWidth(), e.screenHeight());
    if (Buttons) Buttons->SetLocalPosition(Buttons->localPosition() + Vec2{0, lift.x});
    if (Options) Options->SetLocalPosition(Options->localPosition() + Vec2{0, lift.y});
}

}  // namespace qb
