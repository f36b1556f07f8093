// How the built-in player judges whether a cone may see a point: the cone's
// own test (within its reach less one unit, within half its angle of its axis)
// widened by a margin, so a plan never grazes its edge.
#pragma once

#include "engine/math/vec3.h"

namespace sl::game {

struct BotCone {
    bool drone = false;   // looks down rather than ahead
    float radius = 0;     // the cone's reach
    float halfAngle = 0;  // degrees either side of its axis
    /// Degrees added either side whatever the margin.
    static constexpr float kAngleMargin = 4.0f;

    /// Whether the cone, its eye at `eye` heading `yaw` degrees (about y,
    /// 0 north), may see `p`, with `margin` units more reach and as much again
    /// sideways. Walls are not considered.
    bool covers(Vec3 eye, float yaw, Vec3 p, float margin) const;
};

}  // namespace sl::game
