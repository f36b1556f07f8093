// Small levels shared by the navigation tests.
#pragma once

#include "engine/nav/nav_mesh_input.h"

namespace sl::nav_test {

/// A 20 x 20 floor centred on the origin at y = 0.
inline NavMeshInput openFloor() {
    NavMeshInput in;
    in.addFloor({0, 0, 0}, 20, 20);
    return in;
}

/// The open floor split by a wall 12 units long (x in -6..6) and 0.2 thick
/// along z = 0, so (0, 0, -5) and (0, 0, 5) see each other only around its ends.
inline NavMeshInput wallScene() {
    NavMeshInput in = openFloor();
    in.addSolid({{0, 1, 0}, {6, 1, 0.1f}, Quat::identity()});
    return in;
}

inline constexpr float kWallHalfLength = 6.0f;
inline constexpr float kWallHalfThickness = 0.1f;

}  // namespace sl::nav_test
