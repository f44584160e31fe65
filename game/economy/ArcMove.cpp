// Curved flight of an object to a point.
#include "game/economy/ArcMove.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace qb {

// Moves an object along a quadratic curve and destroys it on arrival or when disabled. Start fixes
// the path and growth factor from the current layout; Update then advances along it, doing nothing
// until Start has run.
Vec3 ArcMove::Bezier(Vec3 a, Vec3 control, Vec3 b, float t) {
    return Vec3::Lerp(Vec3::Lerp(a, control, t), Vec3::Lerp(control, b, t), t);
}

void ArcMove::Start() {
    RectTransform* rt = transform();
    float height = rt->rectSize().y;
    start = rt->position();
    start.z = 0;
    if (height > 0) {
        scal = size / height;
    } else {
        Log::Warning("ArcMove: " + gameObject()->name + " has no height; it keeps its size");
        scal = 1;
    }
    // From below, the control point is above the start, so the path climbs first; otherwise it
    // runs sideways first.
    p = start.y < end.y ? Vec3{start.x, end.y, 0} : Vec3{end.x, start.y, 0};
    started = true;
    if (isbig) TweenScale(rt, scal, 0.5f).OnComplete([rt] { rt->localScale = Vec3::One(); });
}

void ArcMove::Update() {
    if (!started) return;
    // Capped at 1, so the last position is exactly end.
    time = std::min(time + 2.f * Time::deltaTime() * speed, 1.f);
    transform()->SetPosition(Bezier(start, p, end, time));
    if (time >= 1.f) Destroy(gameObject());
}

void ArcMove::OnDisable() { Destroy(gameObject()); }

}  // namespace qb
