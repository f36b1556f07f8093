// A static triangle mesh collider: a surface (either side blocks and is hit),
// for level geometry. Meant for objects without a non-kinematic Rigidbody; on
// one it is left out of the body (logged).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace sl {

class MeshCollider : public Collider {
public:
    /// Vertex positions in object space.
    std::vector<Vec3> vertices;
    /// Three vertex indices a triangle. Triples naming no vertex (and a trailing
    /// partial triple) are left out, with one log line per change of the mesh.
    std::vector<int> triangles;

    /// Call after changing vertices or triangles of a live collider; the next
    /// physics step rebuilds it.
    void meshChanged() { ++version_; }

    LocalShape localShape(Vec3 scale) const override;
    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::uint32_t version_ = 0;
    // The last built shape, reused while the mesh, centre and scale stay.
    mutable std::shared_ptr<const LocalMesh> cache_;
    mutable std::uint32_t cacheVersion_ = ~0u;
    mutable Vec3 cacheScale_;
    mutable Vec3 cacheCenter_;
};

}  // namespace sl
