// Helpers that fill a NavMeshInput.
#include "engine/nav/nav_mesh_input.h"

namespace sl {

// Builds box corners and appends triangles, keeping the parallel arrays in step: three vertices
// and three indices go in for one area.
void NavBox::corners(Vec3 out[8]) const {
    for (int i = 0; i < 8; ++i) {
        // Index 5 is binary 101, so it picks +x, -y, +z.
        Vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x,
                   (i & 2) ? halfExtents.y : -halfExtents.y,
                   (i & 4) ? halfExtents.z : -halfExtents.z};
        out[i] = center + rotation * local;
    }
}

void NavMeshInput::addTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
    // Taken before the pushes: with 6 vertices stored, the new triangle is 6, 7, 8.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    triangleAreas.push_back(area);
}

void NavMeshInput::addFloor(Vec3 center, float sizeX, float sizeZ, int area) {
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    Vec3 a = center + Vec3{-hx, 0, -hz};
    Vec3 b = center + Vec3{-hx, 0, hz};
    Vec3 c = center + Vec3{hx, 0, hz};
    Vec3 d = center + Vec3{hx, 0, -hz};
    // cross(b - a, c - a) points up for this order.
    addTriangle(a, b, c, area);
    // Shares the diagonal a-c and keeps the same winding, so both halves face up.
    addTriangle(a, c, d, area);
}

void NavMeshInput::clear() {
    vertices.clear();
    indices.clear();
    triangleAreas.clear();
    solids.clear();
}

}  // namespace sl
