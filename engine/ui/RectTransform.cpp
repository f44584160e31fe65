/*
 * Works out where rects lie by walking the parent chain: size comes from the parent's size and the
 * anchors, position from an anchor point plus anchoredPosition, and each level adds a translate,
 * rotate and scale map. Nothing is cached, so a query reflects the current fields and costs a walk
 * up the tree. Corners, bounds and world position build on LocalToCanvas, while SetPosition goes
 * back through the inverse of the parent's map. A root with a Canvas takes its size from it; other
 * roots are sized as if inside a 1080 by 1920 parent.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace qb {

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A map flattened by a zero scale has no inverse; the identity is returned instead of dividing
    // by zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales first, then rotates, then translates: with s = {2, 1}, 90 degrees and t = {10, 0}, the
// point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * 3.14159265358979f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

static RectTransform* ParentRT(const RectTransform* rt) {
    auto* p = rt->gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Vec2 RectTransform::rectSize() const {
    if (!gameObject()->parent())
        if (auto* canvas = GetComponent<Canvas>()) return canvas->size();
    Vec2 parentSize{1080, 1920};
    if (auto* p = ParentRT(this)) parentSize = p->rectSize();
    // sizeDelta adds to the span between the anchors: in a parent 1080 wide, anchors 0 and 1 with
    // sizeDelta -40 give 1040, while equal anchors give sizeDelta alone.
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Rect RectTransform::localRect() const {
    Vec2 s = rectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::localPosition() const {
    auto* p = ParentRT(this);
    if (!p) {
        // Puts the root canvas's bottom-left corner at the canvas origin, wherever its pivot is.
        if (GetComponent<Canvas>()) {
            Vec2 s = rectSize();
            return {s.x * pivot.x, s.y * pivot.y};
        }
        return anchoredPosition;
    }
    Rect pr = p->localRect();
    // The reference point lies at the pivot's fraction of the anchor span. In a parent 1000 wide
    // with a centred pivot, anchors 0 and 1 and pivot 0.5 give -500 + 1000 * 0.5 = 0.
    Vec2 ref{pr.x + pr.w * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
             pr.y + pr.h * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    return ref + anchoredPosition;
}

// Shifting by the difference works without solving for the anchors, because the reference point
// does not depend on anchoredPosition.
void RectTransform::SetLocalPosition(Vec2 lp) { anchoredPosition += lp - localPosition(); }

Affine RectTransform::ParentToCanvas() const {
    if (auto* p = ParentRT(this)) return p->LocalToCanvas();
    return {};
}

Affine RectTransform::LocalToCanvas() const {
    // One walk up, then from the top down with each level's size worked out once: the same
    // arithmetic as ParentToCanvas() * TRS(localPosition()) level by level, without the recursion
    // into the parents' sizes at every level. Very deep trees take that plain route.
    constexpr size_t kMaxDepth = 32;
    const RectTransform* chain[kMaxDepth];
    size_t n = 0;
    for (const RectTransform* t = this; t; t = ParentRT(t)) {
        // Reached only when a 33rd level exists; the recursion then goes one parent up and tries
        // the fast walk again from there.
        if (n == kMaxDepth)
            return ParentToCanvas() * Affine::TRS(localPosition(), localRotation, {localScale.x, localScale.y});
        chain[n++] = t;
    }
    const RectTransform* top = chain[n - 1];
    Vec2 size = top->rectSize();
    Affine m = Affine{} * Affine::TRS(top->localPosition(), top->localRotation, {top->localScale.x, top->localScale.y});
    // The chain runs from this object up to the root, so the loop goes down from n - 2 to 0; a
    // lone root skips it.
    for (size_t i = n - 1; i-- > 0;) {
        const RectTransform* parent = chain[i + 1];
        const RectTransform* t = chain[i];
        const Rect pr{-parent->pivot.x * size.x, -parent->pivot.y * size.y, size.x, size.y};
        // Repeats the arithmetic of localPosition and rectSize, so a change to either must be made
        // here too. It needs the parent's size, which the next statement overwrites with this
        // level's own.
        const Vec2 ref{pr.x + pr.w * (t->anchorMin.x + (t->anchorMax.x - t->anchorMin.x) * t->pivot.x),
                       pr.y + pr.h * (t->anchorMin.y + (t->anchorMax.y - t->anchorMin.y) * t->pivot.y)};
        size = {(t->anchorMax.x - t->anchorMin.x) * size.x + t->sizeDelta.x,
                (t->anchorMax.y - t->anchorMin.y) * size.y + t->sizeDelta.y};
        m = m * Affine::TRS(ref + t->anchoredPosition, t->localRotation, {t->localScale.x, t->localScale.y});
    }
    return m;
}

Vec3 RectTransform::position() const {
    Vec2 c = LocalToCanvas().Apply({0, 0});
    Vec2 size{1080, 1920};
    // The nearest canvas counts only when the root object has none; otherwise its size is replaced
    // below.
    if (auto* canvas = gameObject()->GetComponentInParent<Canvas>()) size = canvas->size();
    // The root canvas decides the centre.
    const GameObject* g = gameObject();
    while (g->parent()) g = g->parent();
    if (auto* rc = g->GetComponent<Canvas>()) size = rc->size();
    // On a 1080 by 1920 canvas the point (640, 960) becomes (1, 0).
    return {(c.x - size.x / 2) / 100.f, (c.y - size.y / 2) / 100.f, 0};
}

// Reverses position(): world to canvas, then into the parent's space, where the anchors are
// accounted for. The z of world is ignored.
void RectTransform::SetPosition(Vec3 world) {
    const GameObject* g = gameObject();
    while (g->parent()) g = g->parent();
    Vec2 size{1080, 1920};
    if (auto* rc = g->GetComponent<Canvas>()) size = rc->size();
    Vec2 canvasPt{world.x * 100.f + size.x / 2, world.y * 100.f + size.y / 2};
    Vec2 inParent = ParentToCanvas().Inverse().Apply(canvasPt);
    SetLocalPosition(inParent);
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
    Rect r = localRect();
    Affine m = LocalToCanvas();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

Rect RectTransform::CanvasBounds() const {
    Vec2 c[4];
    GetCanvasCorners(c);
    // Rotation can make any corner the extreme one, so all four are compared: a 100 by 100 square
    // turned 45 degrees has bounds about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Multiplies the scales per axis and leaves rotation out, so under a rotated, unevenly scaled
// parent it does not describe the full map.
Vec3 RectTransform::lossyScale() const {
    Vec3 s = localScale;
    for (auto* p = ParentRT(this); p; p = ParentRT(p)) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

}  // namespace qb
