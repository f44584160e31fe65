// Shapes of filled images in the unit square (0,0 bottom-left .. 1,1 top-right).
#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

namespace qb {

// The visible part of a filled image as a fan around its first point (the centre, for radial
// fills); empty when nothing shows. Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 0 bottom, 1 left,
// 2 top, 3 right; Radial360 0 bottom, 1 right, 2 top, 3 left.
std::vector<Vec2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise);
// The same into out (cleared first), so a frame need not allocate.
void FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise, std::vector<Vec2>& out);

}  // namespace qb
