/*
 * Computes which part of the unit square a partly filled image shows. Horizontal and vertical
 * fills are rectangles; radial fills are a wedge around a centre on a corner, an edge middle or
 * the middle of the square. The wedge is listed as its centre, the point where its first edge
 * leaves the square, the corners it covers in angular order, and the point where its last edge
 * leaves, which is the order a triangle fan needs.
 */
#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from c (inside or on the square) at angle a leaves the unit square.
Vec2 Exit(Vec2 c, float a) {
    Vec2 d{std::cos(a), std::sin(a)};
    // The nearest side the ray moves towards wins. Directions close to zero are skipped, which
    // avoids dividing by zero on rays parallel to a side.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {Clamp01(p.x), Clamp01(p.y)};
}

constexpr Vec2 kSquare[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

}  // namespace

std::vector<Vec2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise) {
    std::vector<Vec2> out;
    FillPolygon(method, origin, amount, clockwise, out);
    return out;
}

void FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& out) {
    out.clear();
    amount = Clamp01(amount);
    if (amount <= 0) return;
    // The second modulo brings negative origins into 0..3: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    using M = Image::FillMethod;
    if (method == M::Horizontal) {
        float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
        out.assign({{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}});
        return;
    }
    if (method == M::Vertical) {
        float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
        out.assign({{0, y0}, {0, y1}, {1, y1}, {1, y0}});
        return;
    }
    if (amount >= 1) {
        out.assign(std::begin(kSquare), std::end(kSquare));
        return;
    }

    // Centre, the whole sweep, and the angle where a clockwise fill starts (degrees, y up).
    Vec2 c;
    float sweep = 360, cwStart = 0;
    if (method == M::Radial90) {
        c = kSquare[origin];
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
    // For Radial360 from the bottom at 0.25, cwStart is 270 and span 90. Clockwise covers 180 to
    // 270 (left to bottom), counter-clockwise -90 to 0 (bottom to right).
    float lo = clockwise ? cwStart - span : cwStart - sweep;
    float loRad = lo * kPi / 180.f, spanRad = span * kPi / 180.f;

    out.push_back(c);
    out.push_back(Exit(c, loRad));
    std::pair<float, Vec2> inside[4];
    int n = 0;
    for (Vec2 q : kSquare) {
        Vec2 d = q - c;
        if (d.Length() < 1e-6f) continue;
        float rel = std::atan2(d.y, d.x) - loRad;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // Corners lying on either edge are left out, because Exit already yields those points.
        if (rel > 1e-5f && rel < spanRad - 1e-5f) inside[n++] = {rel, q};
    }
    for (int i = 1; i < n; ++i)  // at most four corners: a plain insertion sort
        for (int j = i; j > 0 && inside[j].first < inside[j - 1].first; --j) std::swap(inside[j], inside[j - 1]);
    for (int i = 0; i < n; ++i) out.push_back(inside[i].second);
    out.push_back(Exit(c, loRad + spanRad));
}

}  // namespace qb
