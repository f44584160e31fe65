// Placeholder interface until the tween library lands: the engine steps tweens once a frame.
#pragma once

namespace qb {
class TweenManager {
public:
    void Update(double dt, double unscaledDt);
    void Clear();
};
}  // namespace qb
