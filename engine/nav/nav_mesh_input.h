// What a navigation mesh is baked from: a triangle soup of surfaces and a list
// of solid oriented boxes, in world coordinates.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

/// Navigation areas are 0..15; area 0 is the default walkable area. Area masks
/// select areas by bit (bit n = area n); -1 selects every area.
inline constexpr int kNavAreaCount = 16;
inline constexpr int kNavAllAreas = -1;

/// A solid oriented box. Its faces are surfaces like any other (a wide flat
/// box is a floor, its top is walkable), and its inside is solid: floor that
/// lies inside the box is cut away instead of forming an unreachable island.
struct NavBox {
    Vec3 center;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Quat rotation;
    int area = 0;  ///< area of the walkable faces (normally only the top)

    /// The eight corners; bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
    void corners(Vec3 out[8]) const;
};

/// Input geometry for NavMesh::bake. A triangle (a, b, c) faces along
/// cross(b - a, c - a): clockwise seen from the side it faces, so a floor is
/// clockwise seen from above. Only faces whose slope is within the build
/// settings' limit are walkable; the rest only obstruct.
struct NavMeshInput {
    std::vector<Vec3> vertices;
    std::vector<int> indices;        ///< three per triangle, into `vertices`
    std::vector<int> triangleAreas;  ///< one area per triangle (0..15)
    std::vector<NavBox> solids;

    void addTriangle(Vec3 a, Vec3 b, Vec3 c, int area = 0);
    /// A horizontal rectangle facing up, centred on `center`.
    void addFloor(Vec3 center, float sizeX, float sizeZ, int area = 0);
    void addSolid(const NavBox& box) { solids.push_back(box); }
    void clear();
    bool empty() const { return indices.empty() && solids.empty(); }
};

}  // namespace sl
