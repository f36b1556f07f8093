// Value records of the vision cone's rays.
#pragma once

#include "engine/math/vec3.h"

namespace sl::game {

/// One drawing ray: whether it met an obstacle, where it ended (the hit, or
/// the full reach), how far that is, and its world heading in degrees.
struct ViewCastInfo {
    bool hit = false;
    Vec3 point{};
    float dst = 0.0f;
    float angle = 0.0f;
};

/// The last points found on either side of an edge between two rays; a side
/// never reached stays the zero vector.
struct EdgeInfo {
    Vec3 pointA{};
    Vec3 pointB{};
};

}  // namespace sl::game
