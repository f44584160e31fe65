/*
 * Builds the concrete tweens behind the shortcut functions and hands them to the engine's
 * TweenManager. A shortcut checks its target, wraps the property in a getter and a setter, picks
 * one of three tween classes and passes the result to Register, which ties it to the target.
 * Nothing is read from the object at that point: Startup captures the start value when the tween
 * first plays, and Render then turns loop time into a value for the setter. The getters and
 * setters hold raw pointers, so they depend on the target set in Register: the base class drops a
 * tween whose target is gone before these run.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qb {

namespace {

// ---- arithmetic over the tweened types ----
inline float Plus(float a, float b) { return a + b; }
inline Vec2 Plus(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Plus(Vec3 a, Vec3 b) { return a + b; }
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Minus(float a, float b) { return a - b; }
inline Vec2 Minus(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Minus(Vec3 a, Vec3 b) { return a - b; }
// Channels are not clamped here, because a change can be negative: red going from 1 to 0.2 needs
// -0.8.
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Times(float a, float s) { return a * s; }
inline Vec2 Times(Vec2 a, float s) { return a * s; }
inline Vec3 Times(Vec3 a, float s) { return a * s; }
inline Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Progress through one loop, from 0 to 1, before easing. A reversed loop counts down: 0.5 s into a
// 2 s loop gives 0.25, or 0.75 when reversed. A zero duration counts as finished, which also
// avoids dividing by zero.
float LoopT(double pos, double duration, bool reversed) {
    float t = duration > 0 ? float(pos / duration) : 1.f;
    return reversed ? 1.f - t : t;
}

// From the value found at start (or a fixed one) to an end value.
template <class T>
class ValueTweener : public Tween {
public:
    ValueTweener(std::function<T()> get, std::function<void(T)> set, T end, double duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {
        // A negative duration becomes 0, which LoopT treats as already at the end.
        duration_ = std::max(0.0, duration);
    }
    void FixStart(T start) {
        start_ = start;
        fixed_ = true;
    }
    bool shortestAngle = false;  // float rotations: go the short way round

    // Only sets a flag; the end value is worked out in Startup, once the start is known.
    void SetRelative(bool relative) override {
        if (!started_) relative_ = relative;
    }
    // Swaps the roles of the two values: the current one becomes the end and the given one the
    // start. With the property at 10 and a given value of 4, it plays from 4 to 10, or from 14 to
    // 10 when relative. Writing the start at once keeps the old value from showing during a delay.
    // Marking the start as fixed stops Startup from reading back the value just written, or adding
    // the relative offset a second time.
    void From(bool relative) override {
        if (started_ || !get_) return;
        T now = get_();
        start_ = relative ? Plus(now, end_) : end_;
        end_ = now;
        fixed_ = true;
        if (set_) set_(start_);
    }

protected:
    // Reading the start here rather than at creation picks up changes made during the delay or by
    // earlier tweens in a sequence. A relative end is an offset until this point: start 3 and end
    // 5 become an end of 8.
    void Startup() override {
        if (!fixed_) {
            start_ = get_ ? get_() : T{};
            if (relative_) end_ = Plus(start_, end_);
        }
        if constexpr (std::is_same_v<T, float>) {
            // Moves the start by whole turns, not the end, so the tween still finishes on the
            // exact angle asked for. From 350 to 10 the difference is -340, whose remainder is 20,
            // so the start becomes -10 and the object turns 20 degrees forward. The remainder lies
            // between -180 and 180.
            if (shortestAngle) start_ = end_ - std::remainder(end_ - start_, 360.f);
        }
        // Has to come last, since both the relative end and the short way round alter the values
        // it is taken from.
        change_ = Minus(end_, start_);
    }
    void Render(double pos, int64_t loop, bool reversed, bool, bool) override {
        const float e = EaseValue(LoopT(pos, duration_, reversed));
        T v;
        // Each incremental loop begins where the one before ended: with start 0 and change 5, loop
        // 2 runs from 10 to 15. Loop 0 needs no shift and takes the branches below, which also let
        // an overshooting ease go past either end.
        if (loopType_ == LoopType::Incremental && loop > 0)
            v = Plus(Plus(start_, Times(change_, float(loop))), Times(change_, e));
        else if (e == 1.f) v = end_;  // exactly, not start + change
        else if (e == 0.f) v = start_;
        else v = Plus(start_, Times(change_, e));
        set_(v);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{}, end_{}, change_{};
    bool fixed_ = false, relative_ = false;
};

// Straight segments through points at an even speed; the ease runs over the whole path.
class PathTweener : public Tween {
public:
    PathTweener(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points, double duration)
        : get_(std::move(get)), set_(std::move(set)), points_(std::move(points)) {
        duration_ = std::max(0.0, duration);
    }

protected:
    void Startup() override {
        // The current position becomes the first point, so the list has at least one entry and
        // Render can use front and back. This relies on Startup running once, as a second run
        // would put in another point.
        points_.insert(points_.begin(), get_());
        // Running totals: points at (0,0), (3,0) and (3,4) give 0, 3 and 7.
        lengths_.assign(points_.size(), 0.f);
        for (size_t i = 1; i < points_.size(); ++i)
            lengths_[i] = lengths_[i - 1] + (points_[i] - points_[i - 1]).Length();
    }
    void Render(double pos, int64_t, bool reversed, bool, bool) override {
        const float e = EaseValue(LoopT(pos, duration_, reversed));
        const float total = lengths_.back();
        // Easing past either end is held at the last or first point, as there is no segment to
        // follow beyond them. A path of zero length, such as one with a single point, also ends
        // here.
        if (e >= 1.f || total <= 0) return set_(points_.back());
        if (e <= 0.f) return set_(points_.front());
        const float s = e * total;
        // Finds the first point that lies farther along than s. With totals 0, 3 and 7 and e at
        // 0.5, s is 3.5, so i is 2 and u is 0.5 / 4 = 0.125 of the way along the second segment.
        size_t i = size_t(std::upper_bound(lengths_.begin(), lengths_.end(), s) - lengths_.begin());
        // Rounding can bring s up to the full length, where the search returns one past the last
        // point.
        i = std::clamp<size_t>(i, 1, points_.size() - 1);
        const float seg = lengths_[i] - lengths_[i - 1];
        // A repeated point makes a segment of length 0. The search steps over those, but the clamp
        // can still land on one at the end of the path, and the division must not run then.
        const float u = seg > 0 ? (s - lengths_[i - 1]) / seg : 1.f;
        set_(Vec3::Lerp(points_[i - 1], points_[i], u));
    }

private:
    std::function<Vec3()> get_;
    std::function<void(Vec3)> set_;
    std::vector<Vec3> points_;
    std::vector<float> lengths_;  // path length up to each point
};

// Offsets from the start value, one per equal slice of the time, each slice eased on its own;
// the last offset is zero, so it ends exactly where it began.
template <class T>
class WaypointTweener : public Tween {
public:
    using Maker = std::function<std::vector<T>()>;
    // The offsets come from a function, not a ready list, so random ones are drawn when the tween
    // first plays. Startup keeps the result, so later loops repeat the same movement.
    WaypointTweener(std::function<T()> get, std::function<void(T)> set, Maker make, double duration)
        : get_(std::move(get)), set_(std::move(set)), make_(std::move(make)) {
        duration_ = std::max(0.0, duration);
    }

protected:
    void Startup() override {
        start_ = get_();
        offsets_ = make_();
        // Render needs at least one offset: n - 1 would wrap around on an unsigned 0.
        if (offsets_.empty()) offsets_.push_back(T{});
    }
    void Render(double pos, int64_t, bool reversed, bool, bool) override {
        const float t = LoopT(pos, duration_, reversed);
        // Both ends write the captured start itself, so no rounding is left behind in the
        // property. A zero duration goes straight here too.
        if (t >= 1.f || t <= 0.f) return set_(start_);
        const size_t n = offsets_.size();
        const float x = t * float(n);
        // The whole part of x picks the slice and the fraction is the progress inside it. With 4
        // offsets and t at 0.6, x is 2.4, so it is 0.4 of the way from offset 1 to offset 2. The
        // min covers a t just below 1 that rounds x up to n.
        const size_t seg = std::min(n - 1, size_t(x));
        const T from = seg == 0 ? T{} : offsets_[seg - 1];
        const T to = offsets_[seg];
        const float e = EaseValue(x - float(seg));
        set_(Plus(start_, Plus(from, Times(Minus(to, from), e))));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    Maker make_;
    T start_{};
    std::vector<T> offsets_;
};

// ---- making and registering ----

TweenManager* Manager() {
    // Callers must check for null, which means no engine is running and has been logged here.
    auto* e = Engine::Current();
    if (!e) Log::Error("Tween: no engine is running; the tween is dropped");
    return e ? &e->tweens() : nullptr;
}

TweenHandle Register(std::shared_ptr<Tween> t, Object* target) {
    auto* m = Manager();
    if (!m) return {};
    // Without a target, as with MakeToImpl, the tween is not tied to an object's life and the
    // calls by target do not find it until SetTarget is called.
    if (target) t->SetTarget(target);
    return m->Add(std::move(t));
}

// True means the caller should stop and return an empty handle, on which later chained calls do
// nothing.
bool Missing(const void* target, const char* what) {
    if (target) return false;
    Log::Error(Format("{0}: no target; no tween made", what));
    return true;
}

// Callers spell out T because it cannot be deduced from a lambda passed as a std::function.
template <class T>
TweenHandle Value(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return Register(std::make_shared<ValueTweener<T>>(std::move(get), std::move(set), end, duration), target);
}

// A user's getter and setter may throw; the tween then logs and goes on.
template <class T>
std::function<T()> Guarded(std::function<T()> get) {
    // A missing getter reads as T{}, so the tween starts from that value.
    if (!get) return [] { return T{}; };
    return [get = std::move(get)] {
        // If the getter throws, v keeps this default and the tween carries on with it.
        T v{};
        Engine::Guard("Tweens::To getter", [&] { v = get(); });
        return v;
    };
}
// The label is kept as a plain pointer for as long as the setter lives, so pass a string literal.
template <class T>
std::function<void(T)> Guarded(std::function<void(T)> set, const char* where) {
    if (!set) return [](T) {};
    return [set = std::move(set), where](T v) { Engine::Guard(where, [&] { set(v); }); };
}

template <class T>
TweenHandle MakeToImpl(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return Value<T>(nullptr, Guarded<T>(std::move(get)), Guarded<T>(std::move(set), "Tweens::To setter"), end,
                    duration);
}

// Sums the local rotations of the ancestors, leaving out the object's own: a parent at 30 under a
// grandparent at 15 gives 45.
float WorldRotationOfParent(const RectTransform* rt) {
    float r = 0;
    for (auto* p = rt->gameObject()->parent(); p; p = p->parent()) r += p->transform()->localRotation;
    return r;
}

TweenHandle Rotation(RectTransform* rt, float z, float duration, RotateMode mode, bool world) {
    std::function<float()> get;
    std::function<void(float)> set;
    if (world) {
        get = [rt] { return rt->localRotation + WorldRotationOfParent(rt); };
        // The parents' sum is taken again on each write, so the world angle holds even if a parent
        // turns during the tween. With the parents at 30, a world angle of 90 is stored as a local
        // 60.
        set = [rt](float v) { rt->localRotation = v - WorldRotationOfParent(rt); };
    } else {
        get = [rt] { return rt->localRotation; };
        set = [rt](float v) { rt->localRotation = v; };
    }
    auto t = std::make_shared<ValueTweener<float>>(std::move(get), std::move(set), z, duration);
    // Must be set before the tween first plays, since Startup reads it. In other modes the angle
    // follows the plain difference, so 350 to 10 turns back through 340 degrees.
    t->shortestAngle = mode == RotateMode::Fast;
    return Register(std::move(t), rt);
}

// Vibrato is a rate per second: 10 over 0.5 s gives 5 slices. The small addition keeps a product
// such as 2.99999 from losing a slice when cut to an int. Two is the least that works: one swing
// out and one back to rest.
int Slices(int vibrato, float duration) { return std::max(2, int(float(std::max(0, vibrato)) * duration + 1e-4f)); }

// Swings fade in a straight line and alternate in direction, with elasticity scaling only the
// swings to the opposite side. A punch of 1 with n = 5 and elasticity 0.5 gives 1, -0.4, 0.6,
// -0.2, 0. The loop stops before the last entry, which stays zero to bring the value home.
template <class T>
std::vector<T> PunchOffsets(T punch, int n, float elasticity) {
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::vector<T> out(size_t(n), T{});
    for (int i = 0; i + 1 < n; ++i) {
        const float k = float(n - i) / float(n);
        if (i == 0) out[0] = punch;
        else out[size_t(i)] = (i % 2) ? Times(punch, -elasticity * k) : Times(punch, k);
    }
    return out;
}

Random& ShakeRandom() { return Engine::Get().random(); }

// Unit directions for a shake: the first at random, each next about half a turn on.
std::vector<float> ShakeAngles(int n, float randomness) {
    Random& rng = ShakeRandom();
    randomness = std::clamp(randomness, 0.f, 180.f);
    // One angle fewer than there are slices, because the last slice returns to the start and needs
    // no direction.
    std::vector<float> angles(size_t(std::max(0, n - 1)));
    float a = rng.Range(0.f, 360.f);
    for (size_t i = 0; i < angles.size(); ++i) {
        // Zero randomness swings back and forth along one line, and 180 allows a turn to any
        // direction. From 30 degrees with randomness 90, the next angle lies between -240 and -60.
        if (i > 0) a = a - 180.f + rng.Range(-randomness, randomness);
        angles[i] = a * 3.14159265358979f / 180.f;
    }
    return angles;
}

// With fading, n = 5 gives strengths of 1, 0.8, 0.6 and 0.4 for the first four swings.
float ShakeStrength(int i, int n, bool fadeOut) { return fadeOut ? float(n - i) / float(n) : 1.f; }

std::vector<Vec2> ShakeOffsets2(Vec2 strength, int n, float randomness, bool fadeOut) {
    auto angles = ShakeAngles(n, randomness);
    std::vector<Vec2> out(size_t(n), Vec2{});
    for (size_t i = 0; i < angles.size(); ++i) {
        const float k = ShakeStrength(int(i), n, fadeOut);
        // Each axis has its own strength, so unequal values stretch the circle of directions into
        // an ellipse, and a zero keeps that axis still.
        out[i] = {strength.x * std::cos(angles[i]) * k, strength.y * std::sin(angles[i]) * k};
    }
    return out;
}

TweenHandle Shake2(RectTransform* rt, float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut,
                   std::function<Vec2()> get, std::function<void(Vec2)> set) {
    const int n = Slices(vibrato, duration);
    // Captures by value because it runs in the tween's Startup, after this function has returned.
    // The random numbers are drawn then, not here.
    auto make = [=] { return ShakeOffsets2(strength, n, randomness, fadeOut); };
    return Register(std::make_shared<WaypointTweener<Vec2>>(std::move(get), std::move(set), make, duration), rt);
}

}  // namespace

namespace detail {
// One plain overload per tweened type, which keeps the templates and the arithmetic they need
// inside this file. A new type needs its own Plus, Minus and Times as well as an overload here.
TweenHandle MakeTo(std::function<float()> g, std::function<void(float)> s, float e, float d) {
    return MakeToImpl<float>(std::move(g), std::move(s), e, d);
}
TweenHandle MakeTo(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 e, float d) {
    return MakeToImpl<Vec2>(std::move(g), std::move(s), e, d);
}
TweenHandle MakeTo(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 e, float d) {
    return MakeToImpl<Vec3>(std::move(g), std::move(s), e, d);
}
TweenHandle MakeTo(std::function<Color()> g, std::function<void(Color)> s, Color e, float d) {
    return MakeToImpl<Color>(std::move(g), std::move(s), e, d);
}
}  // namespace detail

// ---- RectTransform ----

TweenHandle TweenMove(RectTransform* rt, Vec3 to, float duration) {
    if (Missing(rt, "TweenMove")) return {};
    return Value<Vec3>(
        rt, [rt] { return rt->position(); }, [rt](Vec3 v) { rt->SetPosition(v); }, to, duration);
}

TweenHandle TweenLocalMove(RectTransform* rt, Vec2 to, float duration) {
    if (Missing(rt, "TweenLocalMove")) return {};
    return Value<Vec2>(
        rt, [rt] { return rt->localPosition(); }, [rt](Vec2 v) { rt->SetLocalPosition(v); }, to, duration);
}

TweenHandle TweenLocalMoveY(RectTransform* rt, float to, float duration) {
    if (Missing(rt, "TweenLocalMoveY")) return {};
    return Value<float>(
        rt, [rt] { return rt->localPosition().y; },
        [rt](float v) {
            // Reads the whole position afresh on each write and replaces only y, so another tween
            // can move x at the same time.
            Vec2 p = rt->localPosition();
            p.y = v;
            rt->SetLocalPosition(p);
        },
        to, duration);
}

TweenHandle TweenAnchorPos(RectTransform* rt, Vec2 to, float duration) {
    if (Missing(rt, "TweenAnchorPos")) return {};
    return Value<Vec2>(
        rt, [rt] { return rt->anchoredPosition; }, [rt](Vec2 v) { rt->anchoredPosition = v; }, to, duration);
}

TweenHandle TweenAnchorPosX(RectTransform* rt, float to, float duration) {
    if (Missing(rt, "TweenAnchorPosX")) return {};
    // Touches one component only, so it can run beside TweenAnchorPosY; TweenAnchorPos writes both
    // and would overwrite either of them.
    return Value<float>(
        rt, [rt] { return rt->anchoredPosition.x; }, [rt](float v) { rt->anchoredPosition.x = v; }, to, duration);
}

TweenHandle TweenAnchorPosY(RectTransform* rt, float to, float duration) {
    if (Missing(rt, "TweenAnchorPosY")) return {};
    return Value<float>(
        rt, [rt] { return rt->anchoredPosition.y; }, [rt](float v) { rt->anchoredPosition.y = v; }, to, duration);
}

TweenHandle TweenScale(RectTransform* rt, float to, float duration) {
    return TweenScale(rt, Vec3{to, to, to}, duration);
}

TweenHandle TweenScale(RectTransform* rt, Vec3 to, float duration) {
    if (Missing(rt, "TweenScale")) return {};
    return Value<Vec3>(
        rt, [rt] { return rt->localScale; }, [rt](Vec3 v) { rt->localScale = v; }, to, duration);
}

TweenHandle TweenScaleY(RectTransform* rt, float to, float duration) {
    if (Missing(rt, "TweenScaleY")) return {};
    return Value<float>(
        rt, [rt] { return rt->localScale.y; }, [rt](float v) { rt->localScale.y = v; }, to, duration);
}

TweenHandle TweenRotate(RectTransform* rt, float z, float duration, RotateMode mode) {
    if (Missing(rt, "TweenRotate")) return {};
    return Rotation(rt, z, duration, mode, true);
}

TweenHandle TweenLocalRotate(RectTransform* rt, float z, float duration, RotateMode mode) {
    if (Missing(rt, "TweenLocalRotate")) return {};
    return Rotation(rt, z, duration, mode, false);
}

TweenHandle TweenSizeDelta(RectTransform* rt, Vec2 to, float duration) {
    if (Missing(rt, "TweenSizeDelta")) return {};
    return Value<Vec2>(
        rt, [rt] { return rt->sizeDelta; }, [rt](Vec2 v) { rt->sizeDelta = v; }, to, duration);
}

TweenHandle TweenPath(RectTransform* rt, std::vector<Vec3> worldPoints, float duration) {
    if (Missing(rt, "TweenPath")) return {};
    // The tween is still made: its path holds just the start position, so it keeps the object
    // there for the full duration and takes up its time in a sequence.
    if (worldPoints.empty()) Log::Warning("TweenPath: no points; the object stays where it is");
    auto t = std::make_shared<PathTweener>([rt] { return rt->position(); }, [rt](Vec3 v) { rt->SetPosition(v); },
                                           std::move(worldPoints), duration);
    return Register(std::move(t), rt);
}

TweenHandle TweenLocalPath(RectTransform* rt, std::vector<Vec2> localPoints, float duration) {
    if (Missing(rt, "TweenLocalPath")) return {};
    if (localPoints.empty()) Log::Warning("TweenLocalPath: no points; the object stays where it is");
    // Widened to Vec3 so that local and world paths share one tweener; the setter drops z again.
    std::vector<Vec3> pts(localPoints.begin(), localPoints.end());
    auto t = std::make_shared<PathTweener>([rt] { return Vec3(rt->localPosition()); },
                                           [rt](Vec3 v) { rt->SetLocalPosition(v.xy()); }, std::move(pts), duration);
    return Register(std::move(t), rt);
}

// The punch is an offset from the scale found at the first play, not a scale to reach: from 1, a
// punch of 0.2 peaks at 1.2 and settles back at 1 with an ease that does not overshoot.
TweenHandle TweenPunchScale(RectTransform* rt, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (Missing(rt, "TweenPunchScale")) return {};
    const int n = Slices(vibrato, duration);
    auto make = [=] { return PunchOffsets(punch, n, elasticity); };
    return Register(std::make_shared<WaypointTweener<Vec3>>([rt] { return rt->localScale; },
                                                            [rt](Vec3 v) { rt->localScale = v; }, make, duration),
                    rt);
}

TweenHandle TweenPunchPosition(RectTransform* rt, Vec2 punch, float duration, int vibrato, float elasticity) {
    if (Missing(rt, "TweenPunchPosition")) return {};
    const int n = Slices(vibrato, duration);
    auto make = [=] { return PunchOffsets(punch, n, elasticity); };
    return Register(std::make_shared<WaypointTweener<Vec2>>([rt] { return rt->anchoredPosition; },
                                                            [rt](Vec2 v) { rt->anchoredPosition = v; }, make, duration),
                    rt);
}

TweenHandle TweenShakePosition(RectTransform* rt, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
    return TweenShakePosition(rt, duration, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle TweenShakePosition(RectTransform* rt, float duration, Vec2 strength, int vibrato, float randomness,
                               bool fadeOut) {
    if (Missing(rt, "TweenShakePosition")) return {};
    return Shake2(
        rt, duration, strength, vibrato, randomness, fadeOut, [rt] { return rt->anchoredPosition; },
        [rt](Vec2 v) { rt->anchoredPosition = v; });
}

TweenHandle TweenShakeRotation(RectTransform* rt, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
    if (Missing(rt, "TweenShakeRotation")) return {};
    const int n = Slices(vibrato, duration);
    // One axis: each swing goes the full (faded) strength, to the side the direction points.
    auto make = [=] {
        // Only the sign of each direction is used. With strength 10, n = 5 and fading, the swings
        // measure 10, 8, 6 and 4 degrees before the return to the start. Low randomness mostly
        // alternates the sides, as each direction is about half a turn from the last.
        auto angles = ShakeAngles(n, randomness);
        std::vector<float> out(size_t(n), 0.f);
        for (size_t i = 0; i < angles.size(); ++i)
            out[i] = strength * ShakeStrength(int(i), n, fadeOut) * (std::cos(angles[i]) >= 0 ? 1.f : -1.f);
        return out;
    };
    return Register(std::make_shared<WaypointTweener<float>>([rt] { return rt->localRotation; },
                                                             [rt](float v) { rt->localRotation = v; }, make, duration),
                    rt);
}

// ---- graphics ----

TweenHandle TweenFade(Graphic* g, float alpha, float duration) {
    if (Missing(g, "TweenFade")) return {};
    return Value<float>(
        g, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

TweenHandle TweenFade(CanvasGroup* g, float alpha, float duration) {
    if (Missing(g, "TweenFade")) return {};
    return Value<float>(
        g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
}

// Writes all four channels, so a TweenFade running on the same graphic competes with it for alpha.
TweenHandle TweenColor(Graphic* g, Color to, float duration) {
    if (Missing(g, "TweenColor")) return {};
    return Value<Color>(
        g, [g] { return g->color; }, [g](Color v) { g->color = v; }, to, duration);
}

TweenHandle TweenFillAmount(Image* img, float to, float duration) {
    if (Missing(img, "TweenFillAmount")) return {};
    // The given amount is limited before the tween is built, so 1.5 is taken as 1.
    return Value<float>(
        img, [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, std::clamp(to, 0.f, 1.f),
        duration);
}

// ---- whole-target control ----

namespace Tweens {

::qb::Sequence Sequence() {
    auto s = std::make_shared<SequenceTween>();
    auto* m = Manager();
    if (!m) return {};
    // Passes a copy of the pointer, as s is still needed for the handle. The manager then owns the
    // sequence, and the handle only watches it. It is added while still empty, since the manager
    // does not step a tween in the frame it was made, which leaves the caller time to fill it.
    m->Add(s);
    return ::qb::Sequence(s);
}

// Like the calls below, it returns 0 or false when no engine is running, after Manager has logged
// it. The count covers the tweens the call was applied to, including ones it did not change, such
// as a tween paused twice.
int Kill(Object* target, bool complete) {
    auto* m = Manager();
    return m ? m->Kill(target, complete) : 0;
}
int Complete(Object* target) {
    auto* m = Manager();
    return m ? m->Complete(target) : 0;
}
int Pause(Object* target) {
    auto* m = Manager();
    return m ? m->Pause(target) : 0;
}
int Play(Object* target) {
    auto* m = Manager();
    return m ? m->Play(target) : 0;
}
int KillAll(bool complete) {
    auto* m = Manager();
    return m ? m->KillAll(complete) : 0;
}
bool IsTweening(Object* target) {
    auto* m = Manager();
    return m && m->IsTweening(target);
}

}  // namespace Tweens

}  // namespace qb
