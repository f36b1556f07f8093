// World-space collision shapes as the query structure sees them: oriented box,
// sphere, capsule and static triangle mesh.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/aabb.h"

namespace sl {

class MeshShape;

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

/// A box turned by `rotation` about its centre; halfExtents are along its own axes.
struct BoxShape {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};

struct SphereShape {
    Vec3 center;
    float radius = 0.5f;
};

/// All points within `radius` of the segment a-b (the centres of the end spheres).
struct CapsuleShape {
    Vec3 a, b;
    float radius = 0.5f;
};

/// One collider's shape in world space. Meshes are shared and immutable; a moved
/// mesh collider builds a new MeshShape.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    BoxShape box;
    SphereShape sphere;
    CapsuleShape capsule;
    std::shared_ptr<const MeshShape> mesh;

    static WorldShape makeBox(const BoxShape& b) {
        WorldShape s;
        s.type = ShapeType::Box;
        s.box = b;
        return s;
    }
    static WorldShape makeSphere(const SphereShape& sp) {
        WorldShape s;
        s.type = ShapeType::Sphere;
        s.sphere = sp;
        return s;
    }
    static WorldShape makeCapsule(const CapsuleShape& c) {
        WorldShape s;
        s.type = ShapeType::Capsule;
        s.capsule = c;
        return s;
    }
    static WorldShape makeMesh(std::shared_ptr<const MeshShape> m) {
        WorldShape s;
        s.type = ShapeType::Mesh;
        s.mesh = std::move(m);
        return s;
    }

    /// Tight world bounds (an empty box for a mesh without triangles).
    Aabb bounds() const;
};

/// A box in the form the exact tests use: centre, unit axes and half extents.
struct OrientedBox {
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;

    static OrientedBox from(const BoxShape& b) {
        OrientedBox o;
        o.center = b.center;
        Quat q = b.rotation.normalized();
        o.axis[0] = q * Vec3::right();
        o.axis[1] = q * Vec3::up();
        o.axis[2] = q * Vec3::forward();
        o.half = {std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y),
                  std::fabs(b.halfExtents.z)};
        return o;
    }
    Aabb bounds() const {
        Vec3 e;
        for (int i = 0; i < 3; ++i) {
            e[i] = std::fabs(axis[0][i]) * half.x + std::fabs(axis[1][i]) * half.y +
                   std::fabs(axis[2][i]) * half.z;
        }
        return Aabb::around(center, e);
    }
};

}  // namespace sl
