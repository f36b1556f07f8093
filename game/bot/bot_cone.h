// How the built-in player judges whether a cone may see a point, by the
// cone's own scan, widened by a margin so a plan never grazes its edge. The
// scan tests the player's feet (his transform's position) from the cone's
// eye: a walking guard's within its reach less one unit and within half its
// angle of its heading; a drone's within its reach less one and within half
// its angle of straight down, which on the floor is a disc under the drone.
#pragma once

#include "engine/math/vec3.h"

namespace sl::game {

struct BotCone {
    bool drone = false;   // looks down rather than ahead
    float radius = 0;     // the cone's reach
    float halfAngle = 0;  // degrees either side of its axis
    /// Degrees added either side of a guard's cone whatever the margin.
    static constexpr float kAngleMargin = 4.0f;

    /// Whether the cone, its eye at `eye` heading `yaw` degrees (about y,
    /// 0 north), may see feet at `p`. A guard's cone is widened by `margin`
    /// units of reach and as much again sideways; a drone's disc at the feet's
    /// height by `margin` units out from under it (its view is round, so
    /// heading does not matter). Walls are not considered.
    bool covers(Vec3 eye, float yaw, Vec3 p, float margin) const;

    /// The radius of the disc a drone at `eye` sees at `feetY`: where feet
    /// are both within its reach less one and within its angle of straight
    /// down; 0 when it sees nothing at that height.
    float droneDisc(Vec3 eye, float feetY) const;
};

}  // namespace sl::game
