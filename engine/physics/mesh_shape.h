// A static triangle mesh in world space with its own tree, for mesh colliders.
// Meshes are surfaces: a ray hits either side of a triangle, and a sphere
// overlaps the mesh only where it touches a triangle.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/physics/aabb.h"
#include "engine/physics/bvh.h"

namespace sl {

class MeshShape {
public:
    /// Builds from world-space vertices and index triples. Triples naming a
    /// vertex out of range, and a trailing partial triple, are left out and
    /// counted in invalidTriangles().
    MeshShape(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices);

    static std::shared_ptr<const MeshShape> create(std::span<const Vec3> vertices,
                                                   std::span<const std::uint32_t> indices) {
        return std::make_shared<const MeshShape>(vertices, indices);
    }

    std::size_t triangleCount() const { return tris_.size(); }
    std::size_t invalidTriangles() const { return invalid_; }
    Aabb bounds() const { return bounds_; }

    /// Nearest triangle hit with 0 <= t <= maxT (d unit length); the normal
    /// faces the ray's origin.
    bool raycast(Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const;
    bool overlapsSphere(Vec3 center, float radius) const;
    /// Distance to the nearest triangle; linear in the triangle count (for tests and tools).
    float distanceTo(Vec3 p) const;

    /// Corner i (0..2) of triangle k, in tree order.
    Vec3 corner(std::size_t k, int i) const {
        const Tri& t = tris_[k];
        return i == 0 ? t.v0 : (i == 1 ? t.v0 + t.e1 : t.v0 + t.e2);
    }

private:
    struct Tri {
        Vec3 v0, e1, e2;
    };
    std::vector<Tri> tris_;  // in tree order
    Bvh bvh_;
    Aabb bounds_;
    std::size_t invalid_ = 0;
};

}  // namespace sl
