// Easing curves for tweens: the standard named eases and keyframed curves set in a layout.
// Our own small set rather than a packaged tween library: the one Debian ships (tweeny) has no
// overshoot argument on the back eases and no keyframed curves, and the game needs both.
#pragma once
#include <vector>

namespace qb {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Custom,  // an AnimationCurve; evaluated as Linear when none is given
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// t in [0, 1]. The back eases take the overshoot; every other ease ignores it.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
const char* EaseName(Ease ease);

// One key of a curve: the slope on each side is in value units per time unit.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A keyframed curve evaluated piecewise as cubic Hermite segments, clamped outside its keys.
// An infinite tangent on either side of a segment makes it a step (holds the left key's value).
class AnimationCurve {
public:
    enum class Tangents { Linear, Smooth };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Keys through (time, value) points; Linear: straight segments; Smooth: slopes from the
    // neighbours (flat at both ends).
    struct Point {
        float time = 0, value = 0;
    };
    AnimationCurve(const std::vector<Point>& points, Tangents tangents);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    void AddKey(Keyframe k);  // kept sorted by time
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    float Evaluate(float time) const;
    // t in [0, 1] mapped over the span from the first key to the last, as an ease uses it.
    float EvaluateNormalized(float t) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace qb
