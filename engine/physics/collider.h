// The base of every collider: a shape on its object, solid or a trigger, on
// its object's layer. A live collider takes part in the world's PhysicsWorld
// (added on first need): it blocks, touches and is found by queries.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/physics/local_shape.h"

namespace sl {

class CharacterController;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    /// A trigger reports overlaps (enter, stay, exit) and blocks nothing.
    bool isTrigger = false;
    /// Centre of the shape in the object's space.
    Vec3 center;

    /// The object's layer (0..31), which ray and overlap masks test.
    int layer() const;
    /// The rigid body that carries this collider: the nearest live Rigidbody on
    /// this object or up its parents, or null (always null for controllers).
    Rigidbody* attachedRigidbody() const;
    /// The shape at the object's current pose.
    WorldShape worldShape() const;
    Aabb bounds() const { return worldShape().bounds(); }

    /// The shape in object space for an object of the given (lossy) scale.
    virtual LocalShape localShape(Vec3 scale) const = 0;
    /// Character controllers move by sweeps and never join a rigid body.
    virtual bool isController() const { return false; }

    /// Ascending in the order colliders first became live; overlap queries
    /// return colliders in this order. 0 before that.
    std::uint32_t serial() const { return serial_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    template <class T>
    static void describeBase(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }

private:
    friend class PhysicsWorld;
    friend class CharacterController;
    PhysicsWorld* physics_ = nullptr;  // while registered
    void* state_ = nullptr;            // the world's record of this collider
    std::uint32_t serial_ = 0;
};

/// Scale of an object's pose, applied to colliders: the largest magnitude of
/// the given components (used for radii).
float maxAbs(float a, float b);
float maxAbs(float a, float b, float c);

}  // namespace sl
