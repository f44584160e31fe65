#include "game/ui/hand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void hand::Start() {
    down = transform()->position();
    up = down + Vec3{0, 0.2f, 0};
    StartCoroutine(Bob());
}

Routine hand::Bob() {
    auto* rt = transform();
    auto away = [rt](Vec3 to) { return std::fabs(rt->position().y - to.y) > 0.04f; };
    for (;;) {
        bool moved = false;
        // Rising, then falling: a share of the remaining way each frame, so it slows near the turn.
        for (const Vec3* to : {&up, &down}) {
            while (away(*to)) {
                float t = std::clamp(3.f * Time::deltaTime(), 0.f, 1.f);
                rt->SetPosition(Vec3::Lerp(rt->position(), *to, t));
                moved = true;
                co_await NextFrame();
            }
        }
        // A position that cannot be compared (NaN) would spin forever without this wait.
        if (!moved) co_await NextFrame();
    }
}

}  // namespace qb
