// A collider's shape in its object's space, with the object's scale applied:
// what every collider type reduces to before the physics world places it in
// Bullet and in the query structure.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/shapes.h"

namespace sl {

/// Triangles of a mesh collider in object space (scale and centre applied).
struct LocalMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // whole, valid triples only
};

struct ObjectPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

struct LocalShape {
    ShapeType type = ShapeType::Sphere;
    Vec3 offset;            // centre in object space (scaled)
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between its end spheres' centres
    int axis = 1;           // capsule: 0 x, 1 y, 2 z in object space
    bool upright = false;   // capsule stands along world up whatever the rotation (controllers)
    std::shared_ptr<const LocalMesh> mesh;

    bool operator==(const LocalShape& o) const {
        return type == o.type && offset.exactlyEquals(o.offset) &&
               halfExtents.exactlyEquals(o.halfExtents) && radius == o.radius &&
               halfSegment == o.halfSegment && axis == o.axis && upright == o.upright &&
               mesh == o.mesh;
    }

    /// True when every number is finite (a shape Bullet can take).
    bool finite() const;
    /// The shape placed by `pose` (position and rotation; scale is already in).
    WorldShape place(const ObjectPose& pose) const;
    /// Unit direction of a capsule's segment in world space.
    Vec3 capsuleAxis(const Quat& rotation) const;
};

}  // namespace sl
