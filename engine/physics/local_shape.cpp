// Placing a collider's object-space shape in the world.
#include "engine/physics/local_shape.h"

#include <cmath>

#include "engine/physics/mesh_shape.h"

namespace sl {

namespace {

// Checks a collider's object-space shape for finite numbers and turns it into a world-space one.
// Placement applies only the pose's rotation and position, because the scale is already in the
// shape. Capsules get their direction from capsuleAxis, which ignores the rotation for upright
// ones.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool LocalShape::finite() const {
    // The sl:: prefix is needed because the member finite() hides the free function.
    if (!sl::finite(offset) || !sl::finite(halfExtents) || !std::isfinite(radius) ||
        !std::isfinite(halfSegment)) {
        return false;
    }
    if (mesh) {
        for (Vec3 v : mesh->vertices) {
            if (!sl::finite(v))
                return false;
        }
    }
    return true;
}

Vec3 LocalShape::capsuleAxis(const Quat& rotation) const {
    if (upright)
        return Vec3::up();
    Vec3 a = axis == 0 ? Vec3::right() : (axis == 2 ? Vec3::forward() : Vec3::up());
    return rotation * a;
}

WorldShape LocalShape::place(const ObjectPose& pose) const {
    Vec3 c = pose.position + pose.rotation * offset;
    switch (type) {
        case ShapeType::Box:
            return WorldShape::makeBox({c, pose.rotation, halfExtents});
        case ShapeType::Sphere:
            return WorldShape::makeSphere({c, radius});
        case ShapeType::Capsule: {
            // A centre at y = 1 with halfSegment 0.5 upright gives ends at y = 0.5 and 1.5;
            // halfSegment 0 makes both ends coincide, leaving a sphere.
            Vec3 d = capsuleAxis(pose.rotation) * halfSegment;
            return WorldShape::makeCapsule({c - d, c + d, radius});
        }
        case ShapeType::Mesh: {
            std::vector<Vec3> world;
            if (mesh) {
                world.reserve(mesh->vertices.size());
                // Vertices already include the collider's centre, so offset isn't added again.
                for (Vec3 v : mesh->vertices)
                    world.push_back(pose.position + pose.rotation * v);
            }
            static const std::vector<std::uint32_t> kNone;
            return WorldShape::makeMesh(MeshShape::create(world, mesh ? mesh->indices : kNone));
        }
    }
    return {};
}

}  // namespace sl
