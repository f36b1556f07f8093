// The visible part of a filled image: a bar cut from one side (horizontal,
// vertical) or a sector swept around a pivot (radial 90 from a corner, 180
// from the middle of an edge, 360 from the centre), as a polygon that is a
// fan around its first point.
#pragma once

#include <vector>

#include "engine/math/vec2.h"
#include "engine/ui/image.h"
#include "engine/ui/rect2.h"

namespace sl {

/// `origin`: bars 0 = left/bottom, 1 = right/top; Radial90 the corner (0
/// bottom-left, 1 top-left, 2 top-right, 3 bottom-right); Radial180 and
/// Radial360 the side (0 bottom, 1 left, 2 top, 3 right). Out-of-range
/// origins wrap. Empty for an amount of 0 or an empty rectangle; the whole
/// rectangle for 1.
std::vector<Vec2> fillPolygon(Rect2 rect, FillMethod method, int origin, bool clockwise,
                              float amount);

}  // namespace sl
