// A flying reward icon: burst, spin, collection flight and landing.
#include "game/economy/Theme_CoinAnim.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AudioManager.h"

namespace qb {

Vec2 Theme_CoinAnim::range{2.f, 2.f};
int Theme_CoinAnim::quadrant = 0;

namespace {
Random& Rng() { return Engine::Get().random(); }
}  // namespace

Image* Theme_CoinAnim::image() const { return GetComponent<Image>(); }

// Picks x first, then bounds y by the circle at that x, so the point stays within radius range.x.
// With r = 2 and the second row, x = -1.2 gives h = 1.6, and y falls between 0 and 1.6.
Vec2 Theme_CoinAnim::NextBurstPoint(Random& random) {
    constexpr int n = int(std::size(rangeCon));
    if (quadrant < 0 || quadrant >= n || quadrant % 4 != 0) quadrant = 0;  // only row starts are valid
    const int* row = rangeCon + quadrant;
    const float r = range.x;
    float x = random.Range(r * float(row[0]), r * float(row[1]));
    // Rounding can put x a hair beyond r; the max keeps sqrt from a negative argument and a NaN.
    float h = std::sqrt(std::max(0.f, r * r - x * x));
    float y = random.Range(h * float(row[2]), h * float(row[3]));
    quadrant += 4;
    if (quadrant >= n) quadrant = 0;
    return {x, y};
}

std::vector<Vec3> Theme_CoinAnim::ParabolaPath(Vec3 from, Vec3 to, float delta) {
    const Vec3 a{to.x, to.y - delta, 0};
    std::vector<Vec3> path;
    path.reserve(27);
    const float rise = std::fabs(from.y - a.y);
    // b runs in percent from 0 to about 94.7; the 100 percent point is a, pushed after the loop.
    // From y = 0 to y = 8 with delta 5, the curve climbs to 3 and the last seven points go on to 8
    // in steps of 5/7.
    for (int k = 0; k < 19; ++k) {
        float b = float(k) * 5.263158f;
        path.push_back({from.x + (to.x - from.x) * b / 100.f, from.y + rise / 10000.f * b * b, 0});
    }
    path.push_back(a);
    for (int i = 1; i <= 7; ++i) path.push_back({to.x, a.y + delta / 7.f * float(i), 0});
    return path;
}

void Theme_CoinAnim::Scatter() {
    if (isActiveAndEnabled()) StartCoroutine(Spin());
    Vec2 p = NextBurstPoint(Rng());
    transform()->localRotation = float(Rng().Range(0, 360));
    TweenMove(transform(), Vec3{p.x, p.y, 0}, 0.85f).SetEase(Ease::OutQuad).OnComplete([this] { CollecteParabola(5); });
}

Routine Theme_CoinAnim::Spin() {
    if (coinImgs.empty()) co_return;
    const int n = int(coinImgs.size());
    // A random first frame keeps the icons of one burst from turning in step.
    int frame = Rng().Range(0, n);
    for (;;) {
        if (auto* img = image()) img->sprite = coinImgs[size_t(frame)];
        if (frame == 0 && transform()->position().y > 4.0f) co_return;  // settled on the first frame near the top
        co_await Seconds(0.1);
        frame = (frame + 1) % n;
    }
}

// The path is fixed from where the target is now; a counter that moves during the flight is not
// followed. The flight lasts `delay` seconds, in which the random angle given by Scatter also
// turns back to 0.
void Theme_CoinAnim::CollecteParabola(float delta) {
    RectTransform* t = target.Get();
    if (!t) {
        Log::Warning("Theme_CoinAnim: no target to fly to; the icon lands where it is");
        Land();
        return;
    }
    std::vector<Vec3> path = ParabolaPath(transform()->position(), t->position(), delta);
    gameObject()->SetAsLastSibling();
    TweenPath(transform(), std::move(path), delay).OnComplete([this] { Land(); });
    TweenRotate(transform(), 0, delay, RotateMode::Fast);
}

void Theme_CoinAnim::Land() {
    if (auto* audio = AudioManager::single) audio->PlaySound(audio->getcoin);
    // Only the image goes clear: the object has to stay active for its child effect to show, until
    // it is destroyed 0.35 s later.
    if (auto* img = image()) img->color.a = 0;
    if (effect) effect->SetActive(true);
    CallLater("DestroyIcon", 0.35f, [this] { Destroy(gameObject()); });
}

// The icons are placed and aimed but not set moving; that takes a call to Scatter or
// CollecteParabola on each.
std::vector<Theme_CoinAnim*> SpawnRewardIcons(const IconPrefab& prefab, GameObject* parent, RectTransform* target,
                                              Vec3 from, int count, const std::string& who) {
    std::vector<Theme_CoinAnim*> icons;
    if (!prefab) {
        Log::Warning(who + ": no icon template in the layout; no icons fly");
        return icons;
    }
    if (!target) Log::Warning(who + ": no end point in the layout; icons land where they are");
    for (int i = 0; i < count; ++i) {
        Theme_CoinAnim* icon = nullptr;
        Engine::Guard("reward icon template", [&] { icon = prefab(parent); });
        if (!icon) {
            Log::Warning(who + ": the icon template built nothing");
            // The first empty build ends the batch; the icons made so far are still returned.
            break;
        }
        icon->transform()->SetPosition(from);
        icon->target = Ref<RectTransform>(target);
        // The fourth icon (i = 3) flies for 1.1 s, so icons launched together land one after
        // another.
        icon->delay = 0.8f + 0.1f * float(i);
        icons.push_back(icon);
    }
    return icons;
}

}  // namespace qb
