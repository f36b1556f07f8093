// Bullet shapes for collider shapes, and the object pose helpers.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics_world_impl.h"

namespace sl {

// Hashes a transform chain into a signature, reads an object's world pose, and builds Bullet
// shapes from local collider shapes. The hash walks from the transform up through its parents, so
// a changed version or a different parent higher up alters it, barring a collision. The extra
// radius enlarges spheres and capsules but not boxes or meshes.
std::uint64_t poseSignature(const Transform& t) {
    // FNV-1a over each transform of the chain and its version.
    std::uint64_t h = 1469598103934665603ull;
    for (const Transform* p = &t; p; p = p->parent()) {
        h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
        h = (h ^ p->version()) * 1099511628211ull;
    }
    return h;
}

ObjectPose poseOf(const Transform& t) {
    return {t.position(), t.rotation(), t.lossyScale()};
}

BulletShape makeBulletShape(const LocalShape& l, float extraRadius) {
    BulletShape out;
    switch (l.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(l.halfExtents));
            // Bullet keeps its margin inside the box; thin walls need a thin one.
            float minHalf = std::min(l.halfExtents.x, std::min(l.halfExtents.y, l.halfExtents.z));
            // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards the cap of
            // 0.04 applies.
            box->setMargin(std::min(0.04f, std::max(0.0f, minHalf * 0.25f)));
            out.shape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            out.shape = std::make_unique<btSphereShape>(l.radius + extraRadius);
            break;
        case ShapeType::Capsule: {
            float r = l.radius + extraRadius;
            // Bullet measures capsule height between the cap centres, without the caps, hence
            // twice the half segment.
            float h = 2.0f * l.halfSegment;
            int axis = l.upright ? 1 : l.axis;
            if (axis == 0) {
                out.shape = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (axis == 2) {
                out.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            } else {
                out.shape = std::make_unique<btCapsuleShape>(r, h);
            }
            break;
        }
        case ShapeType::Mesh: {
            // A missing or empty mesh leaves the result's shape unset.
            if (!l.mesh || l.mesh->indices.empty())
                break;
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            const auto& v = l.mesh->vertices;
            const auto& ix = l.mesh->indices;
            for (std::size_t k = 0; k + 2 < ix.size(); k += 3) {
                mesh->addTriangle(toBt(v[ix[k]]), toBt(v[ix[k + 1]]), toBt(v[ix[k + 2]]));
            }
            out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            // The Bullet shape refers to the triangle mesh without owning it, so the mesh travels
            // with the result and must outlive the shape.
            out.mesh = std::move(mesh);
            break;
        }
    }
    return out;
}

}  // namespace sl
