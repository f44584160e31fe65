// Position, size and anchoring of every object, in canvas units (design pixels, y up).
// World space is canvas space / 100 with the origin at the canvas centre.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace qb {

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine TRS(Vec2 t, float degrees, Vec2 s);
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise

    // Convenience for layout code.
    RectTransform& SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
        return *this;
    }
    RectTransform& Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
        return *this;
    }
    RectTransform& SetSize(float w, float h) {
        sizeDelta = {w, h};
        return *this;
    }
    RectTransform& SetPos(float x, float y) {
        anchoredPosition = {x, y};
        return *this;
    }

    // Size of this rect in its own units.
    Vec2 rectSize() const;
    // The rect in local space, origin at the pivot.
    Rect localRect() const;

    // Pivot position relative to the parent's pivot, in parent units (before this object's own scale).
    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 p);
    // World position of the pivot (canvas / 100, origin at the canvas centre).
    Vec3 position() const;
    void SetPosition(Vec3 world);

    // Maps local coordinates (origin at this pivot) to canvas coordinates (origin bottom-left).
    Affine LocalToCanvas() const;
    // The four corners in canvas coordinates: bottom-left, top-left, top-right, bottom-right.
    void GetCanvasCorners(Vec2 out[4]) const;
    // Axis-aligned bounds in canvas coordinates.
    Rect CanvasBounds() const;
    Vec3 lossyScale() const;

private:
    Affine ParentToCanvas() const;
};

}  // namespace qb
