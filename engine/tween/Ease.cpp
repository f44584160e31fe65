/*
 * Turns progress from 0 to 1 into eased progress, either by a closed formula for each named ease
 * or by a keyframed curve. The public Evaluate settles both ends itself and leaves the inside to
 * EvaluateD, which works in double. A curve keeps its keys in time order from construction through
 * AddKey, because its own Evaluate finds the segment by binary search and blends the two keys
 * around it. Keys with equal times stay in the order they were given.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas that meet at height 1, which works because n1 is d1 squared. At x = 1 / 2.75 the
// first gives 1 and the second gives 0.25 + 0.75 = 1. The added constants are the low points of
// the later arcs.
double OutBounce(double x) {
    constexpr double n1 = 7.5625, d1 = 2.75;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        x -= 1.5 / d1;
        return n1 * x * x + 0.75;
    }
    if (x < 2.5 / d1) {
        x -= 2.25 / d1;
        return n1 * x * x + 0.9375;
    }
    x -= 2.625 / d1;
    return n1 * x * x + 0.984375;
}

double EvaluateD(Ease e, double x, double s) {
    switch (e) {
        case Ease::Linear:
        case Ease::Custom: return x;
        case Ease::InSine: return 1 - std::cos(x * kPi / 2);
        case Ease::OutSine: return std::sin(x * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * x) - 1) / 2;
        case Ease::InQuad: return x * x;
        case Ease::OutQuad: return 1 - (1 - x) * (1 - x);
        case Ease::InOutQuad: return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2;
        case Ease::InCubic: return x * x * x;
        case Ease::OutCubic: return 1 - std::pow(1 - x, 3);
        case Ease::InOutCubic: return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
        case Ease::InQuart: return x * x * x * x;
        case Ease::OutQuart: return 1 - std::pow(1 - x, 4);
        case Ease::InOutQuart: return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2;
        case Ease::InQuint: return std::pow(x, 5);
        case Ease::OutQuint: return 1 - std::pow(1 - x, 5);
        case Ease::InOutQuint: return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2;
        // The formula alone gives 2^-10, about 0.001, at x = 0, so that end is pinned to 0.
        case Ease::InExpo: return x <= 0 ? 0 : std::pow(2, 10 * x - 10);
        case Ease::OutExpo: return x >= 1 ? 1 : 1 - std::pow(2, -10 * x);
        case Ease::InOutExpo:
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
        // The max keeps sqrt from getting a negative number, and so returning NaN, should x stray
        // outside 0 to 1.
        case Ease::InCirc: return 1 - std::sqrt(std::max(0.0, 1 - x * x));
        case Ease::OutCirc: return std::sqrt(std::max(0.0, 1 - (x - 1) * (x - 1)));
        case Ease::InOutCirc:
            return x < 0.5 ? (1 - std::sqrt(std::max(0.0, 1 - 4 * x * x))) / 2
                           : (std::sqrt(std::max(0.0, 1 - std::pow(-2 * x + 2, 2))) + 1) / 2;
        // Dips below 0 before rising: with s = 1.70158, x = 0.5 gives about 0.338 - 0.425 =
        // -0.088. Users of the result must accept values outside 0 to 1.
        case Ease::InBack: return (s + 1) * x * x * x - s * x * x;
        case Ease::OutBack: return 1 + (s + 1) * std::pow(x - 1, 3) + s * std::pow(x - 1, 2);
        case Ease::InOutBack: {
            double c2 = s * 1.525;
            return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                           : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
        }
        case Ease::InElastic: {
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            constexpr double c4 = 2 * kPi / 3;
            // The shift of 10.75 puts a peak of the wave at x = 1, where the formula reaches
            // -sin(-0.75 * c4) = sin(pi / 2) = 1.
            return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
        }
        case Ease::OutElastic: {
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            constexpr double c4 = 2 * kPi / 3;
            return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
        }
        case Ease::InOutElastic: {
            if (x <= 0) return 0;
            if (x >= 1) return 1;
            constexpr double c5 = 2 * kPi / 4.5;
            return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                           : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - x);
        case Ease::OutBounce: return OutBounce(x);
        // Each half is a whole bounce at half height: x = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1
        // - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce: return x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
    }
    return x;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // The ends are exact, so a finished tween lands on its end value whatever rounding the
    // formula does there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return float(EvaluateD(ease, t, overshoot));
}

const char* EaseName(Ease ease) {
    static const char* const names[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce", "Custom"};
    // The table must follow the order of Ease exactly. A value outside the enum, even a negative
    // one, becomes an index past the table and reads as "?".
    auto i = size_t(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

// ---- AnimationCurve ----

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve::AnimationCurve(const std::vector<Point>& points, Tangents tangents) {
    std::vector<Point> p = points;
    std::stable_sort(p.begin(), p.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    const size_t n = p.size();
    auto slope = [&](size_t a, size_t b) {
        float dt = p[b].time - p[a].time;
        // Points at the same time get slope 0 instead of a division by zero.
        return dt > 0 ? (p[b].value - p[a].value) / dt : 0.f;
    };
    for (size_t i = 0; i < n; ++i) {
        Keyframe k{p[i].time, p[i].value, 0, 0};
        if (tangents == Tangents::Linear) {
            if (i > 0) k.inTangent = slope(i - 1, i);
            if (i + 1 < n) k.outTangent = slope(i, i + 1);
        } else if (i > 0 && i + 1 < n) {
            // The slope across both neighbours: points (0, 0), (1, 3), (2, 4) give the middle key
            // (4 - 0) / 2 = 2 on both sides, so the curve passes it without a kink.
            k.inTangent = k.outTangent = slope(i - 1, i + 1);
        }
        keys_.push_back(k);
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0}, {t1, v1}}, Tangents::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Two points have no inner key, so both tangents stay 0 and the curve starts and ends flat: a
    // quarter of the time covers 0.15625 of the change.
    return AnimationCurve({{t0, v0}, {t1, v1}}, Tangents::Smooth);
}

void AnimationCurve::AddKey(Keyframe k) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time, so of two keys at the same time the second one opens
    // the next segment. That makes a jump possible: with keys at 0, 1, 1, 2, reading at exactly 1
    // gives the second key's value there.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& x) { return t < x.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    double dt = double(k1.time) - k0.time;
    if (dt <= 0) return k1.value;
    // Must come before the sum below, where an infinite slope times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    double s = (time - k0.time) / dt;
    double s2 = s * s, s3 = s2 * s;
    double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per time unit, so dt scales them to the segment. From (0, 0) to (2, 10) with
    // both slopes 5, s = 0.25 gives 1.5625 + 1.40625 - 0.46875 = 2.5, a straight line.
    return float(h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent);
}

float AnimationCurve::EvaluateNormalized(float t) const {
    // Without keys the progress passes through unchanged, whereas Evaluate would return 0.
    if (keys_.empty()) return t;
    float t0 = keys_.front().time, t1 = keys_.back().time;
    return Evaluate(t0 + (t1 - t0) * t);
}

}  // namespace qb
