// What the physics callbacks and ray casts hand to game code.
#pragma once

#include "engine/math/vec3.h"

namespace sl {

class Collider;
class Object;

/// A physical contact as one side sees it: delivered to the components of
/// both objects when two solid colliders start touching.
struct Contact {
    /// The other object's collider.
    Collider* collider = nullptr;
    /// The receiving object's own collider in this contact.
    Collider* thisCollider = nullptr;
    /// A point of the contact, in world space.
    Vec3 point;
    /// Surface normal at the point, pointing from the other collider towards this one.
    Vec3 normal;
    /// This side's velocity minus the other side's, at the moment of contact.
    Vec3 relativeVelocity;

    Object& otherObject() const;
};

/// The first collider a ray hits.
struct RaycastHit {
    Vec3 point;
    /// Outward surface normal at the point (facing the ray's origin for meshes).
    Vec3 normal;
    /// From the ray's origin to the point.
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace sl
