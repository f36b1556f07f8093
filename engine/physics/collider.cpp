// Collider base: joining and leaving the physics world with liveness.
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace sl {

// Connects a collider to the PhysicsWorld of its object's world and derives its shape and carrying
// body from the object tree. Enabling registers it, disabling withdraws it through physics_, and
// destruction makes the system forget it.
float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}
float maxAbs(float a, float b, float c) {
    return std::max(maxAbs(a, b), std::fabs(c));
}

int Collider::layer() const {
    return object().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (isController())
        return nullptr;
    // The search starts at the collider's own object, so a live body there wins over a parent's; a
    // body that isn't live is passed over.
    for (const Object* o = &object(); o; o = o->parent()) {
        Rigidbody* rb = o->getComponent<Rigidbody>();
        if (rb && rb->isLive())
            return rb;
    }
    return nullptr;
}

WorldShape Collider::worldShape() const {
    const Transform& t = transform();
    ObjectPose pose{t.position(), t.rotation(), t.lossyScale()};
    return localShape(pose.scale).place(pose);
}

void Collider::onEnable() {
    PhysicsWorld::in(world()).addCollider(*this);
}

void Collider::onDisable() {
    if (physics_)
        physics_->removeCollider(*this);
}

void Collider::onDestroy() {
    // Looked up instead of using physics_, which is set only while registered.
    if (PhysicsWorld* pw = world().system<PhysicsWorld>())
        pw->forgetCollider(*this);
}

}  // namespace sl
