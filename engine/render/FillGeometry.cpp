#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from c (inside or on the square) at angle a leaves the unit square.
Vec2 Exit(Vec2 c, float a) {
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {Clamp01(p.x), Clamp01(p.y)};
}

std::vector<Vec2> Square() { return {{0, 0}, {0, 1}, {1, 1}, {1, 0}}; }

}  // namespace

std::vector<Vec2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise) {
    amount = Clamp01(amount);
    if (amount <= 0) return {};
    origin = ((origin % 4) + 4) % 4;
    using M = Image::FillMethod;
    if (method == M::Horizontal) {
        float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
        return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
    }
    if (method == M::Vertical) {
        float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
        return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
    }
    if (amount >= 1) return Square();

    // Centre, the whole sweep, and the angle where a clockwise fill starts (degrees, y up).
    Vec2 c;
    float sweep = 360, cwStart = 0;
    if (method == M::Radial90) {
        static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        c = corners[origin];
        sweep = 90;
        cwStart = 90.f - 90.f * float(origin);
    } else if (method == M::Radial180) {
        static const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        c = edges[origin];
        sweep = 180;
        cwStart = 180.f - 90.f * float(origin);
    } else {
        c = {0.5f, 0.5f};
        cwStart = 270.f + 90.f * float(origin);
    }
    // The filled wedge runs counter-clockwise from lo to lo + span.
    float span = sweep * amount;
    float lo = clockwise ? cwStart - span : cwStart - sweep;
    float loRad = lo * kPi / 180.f, spanRad = span * kPi / 180.f;

    std::vector<Vec2> poly{c, Exit(c, loRad)};
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 q : Square()) {
        Vec2 d = q - c;
        if (d.Length() < 1e-6f) continue;
        float rel = std::atan2(d.y, d.x) - loRad;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        if (rel > 1e-5f && rel < spanRad - 1e-5f) inside.push_back({rel, q});
    }
    std::sort(inside.begin(), inside.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [r, q] : inside) poly.push_back(q);
    poly.push_back(Exit(c, loRad + spanRad));
    return poly;
}

}  // namespace qb
