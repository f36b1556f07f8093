// Triangle mesh tests over the mesh's own tree.
#include "engine/physics/mesh_shape.h"

#include <cmath>
#include <limits>

#include "engine/physics/intersect.h"

namespace sl {

// Keeps each usable triangle as a corner and two edges, builds a tree over the triangles' boxes,
// then stores the triangles in the tree's own order. A leaf's first and count therefore index the
// triangle array directly, which the ray and sphere tests rely on. Nothing changes after
// construction.
MeshShape::MeshShape(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    std::vector<Tri> raw;
    std::vector<Aabb> boxes;
    const std::size_t whole = indices.size() / 3;
    invalid_ = indices.size() % 3 != 0 ? 1 : 0;
    raw.reserve(whole);
    boxes.reserve(whole);
    for (std::size_t k = 0; k < whole; ++k) {
        std::uint32_t i0 = indices[3 * k], i1 = indices[3 * k + 1], i2 = indices[3 * k + 2];
        // Skipped triples get neither a triangle nor a box, so raw and boxes stay parallel and the
        // tree's item numbers remain valid indices into raw.
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) {
            ++invalid_;
            continue;
        }
        Vec3 a = vertices[i0], b = vertices[i1], c = vertices[i2];
        raw.push_back({a, b - a, c - a});
        Aabb bb = Aabb::fromPoints(a, b);
        bb.grow(c);
        boxes.push_back(bb);
        bounds_.grow(bb);
    }
    bvh_.build(boxes, 4);
    tris_.reserve(raw.size());
    for (std::uint32_t item : bvh_.order())
        tris_.push_back(raw[item]);
}

bool MeshShape::raycast(Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const {
    BvhRay ray(o, d);
    float best = maxT;
    const Tri* hitTri = nullptr;
    bvh_.traverseRay(ray, best, [&](std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = first; i < first + count; ++i) {
            const Tri& tri = tris_[i];
            float tt;
            // The first hit is accepted even at exactly maxT, while later ones must be strictly
            // nearer. With maxT 10, a triangle at 10 counts, and a second one at 10 does not
            // replace it.
            if (raycastTriangle(tri.v0, tri.e1, tri.e2, o, d, best, tt) &&
                (hitTri == nullptr || tt < best)) {
                best = tt;
                hitTri = &tri;
            }
        }
    });
    if (!hitTri)
        return false;
    t = best;
    // The cross product follows the winding, so it is flipped when it points along the ray.
    Vec3 n = cross(hitTri->e1, hitTri->e2).normalized();
    normal = dot(n, d) > 0.0f ? -n : n;
    return true;
}

bool MeshShape::overlapsSphere(Vec3 center, float radius) const {
    bool found = false;
    float r2 = radius * radius;
    bvh_.traverseSphere(center, radius, [&](std::uint32_t first, std::uint32_t count) {
        // Once found is set, leaves visited later fall straight through this loop.
        for (std::uint32_t i = first; i < first + count && !found; ++i) {
            const Tri& tri = tris_[i];
            Vec3 q = closestPointOnTriangle(tri.v0, tri.v0 + tri.e1, tri.v0 + tri.e2, center);
            if ((q - center).sqrLength() <= r2)
                found = true;
        }
    });
    return found;
}

float MeshShape::distanceTo(Vec3 p) const {
    // A mesh without triangles returns the square root of the largest float, about 1.8e19, rather
    // than infinity.
    float best = std::numeric_limits<float>::max();
    for (const Tri& tri : tris_) {
        Vec3 q = closestPointOnTriangle(tri.v0, tri.v0 + tri.e1, tri.v0 + tri.e2, p);
        best = std::min(best, (q - p).sqrLength());
    }
    return std::sqrt(best);
}

}  // namespace sl
