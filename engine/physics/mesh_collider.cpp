// Mesh collider: validated, scaled triangles in object space, rebuilt only
// when the mesh, centre or scale changes.
#include "engine/physics/mesh_collider.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace sl {

// Rebuilds the triangles when the version, scale or centre differs from the cached ones, else
// hands out the same pointer. LocalShape compares meshes by pointer, so a kept cache reads as
// unchanged and a rebuild as a new shape.
LocalShape MeshCollider::localShape(Vec3 s) const {
    if (!cache_ || cacheVersion_ != version_ || !cacheScale_.exactlyEquals(s) ||
        !cacheCenter_.exactlyEquals(center)) {
        auto mesh = std::make_shared<LocalMesh>();
        mesh->vertices.reserve(vertices.size());
        for (Vec3 v : vertices)
            mesh->vertices.push_back(scale(v + center, s));
        // A trailing partial triple counts as one bad triangle: 7 indices give two triples and bad
        // starts at 1.
        std::size_t bad = triangles.size() % 3 != 0 ? 1 : 0;
        const int n = static_cast<int>(vertices.size());
        // Written as k + 2 < size because size() - 2 would wrap around on an empty list.
        for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
            int a = triangles[k], b = triangles[k + 1], c = triangles[k + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                ++bad;
                continue;
            }
            mesh->indices.insert(mesh->indices.end(),
                                 {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                  static_cast<std::uint32_t>(c)});
        }
        // cacheVersion_ still holds the previous build's version here, so a rebuild caused by
        // scale or centre alone does not log again. Its initial ~0u differs from version_ 0, which
        // lets the first build log.
        if (bad > 0 && cacheVersion_ != version_) {
            logLine("MeshCollider on '" + object().path() + "': " + std::to_string(bad) +
                    " triangle(s) left out (an index names no vertex, or the list is not "
                    "whole triples)");
        }
        cache_ = std::move(mesh);
        cacheVersion_ = version_;
        cacheScale_ = s;
        cacheCenter_ = center;
    }
    LocalShape l;
    l.type = ShapeType::Mesh;
    l.mesh = cache_;
    return l;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeBase(t);
    t.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

}  // namespace sl
