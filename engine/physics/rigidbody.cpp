// Rigidbody: velocities and forces, read from and handed to Bullet when the
// body is in a physics world, kept on the component otherwise.
#include "engine/physics/rigidbody.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace sl {

namespace {

// Gives null both when there is no record and when the record holds no Bullet body, so callers
// need a single test to choose between Bullet's values and the component's own.
btRigidBody* bulletBody(void* state) {
    auto* b = static_cast<BodyRec*>(state);
    return b ? b->body.get() : nullptr;
}

// Keeps the divisions in addForce finite: zero, negative and NaN masses all fail the comparison
// and become 1e-3, so a force of 2 on mass 0 accelerates by 2000.
float massOf(float m) {
    return m > 0.0f ? m : 1e-3f;
}

}  // namespace

void Rigidbody::onEnable() {
    PhysicsWorld::in(world()).addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_)
        physics_->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = bulletBody(state_);
    return b ? fromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    btRigidBody* b = bulletBody(state_);
    if (b && !isKinematic)
        b->setLinearVelocity(toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = bulletBody(state_);
    return b ? fromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    btRigidBody* b = bulletBody(state_);
    if (b && !isKinematic)
        b->setAngularVelocity(toBt(w));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic)
        return;
    switch (mode) {
        case ForceMode::Force:
            // The mass is applied at the time of the call, so changing it later does not rescale
            // what is already summed. Force 10 on mass 2 adds 5, and a second such call makes it
            // 10.
            pendingAcceleration_ += force / massOf(mass);
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // Starts from velocity(), not velocity_, because the stored copy goes stale while
            // Bullet moves the body. Impulse 6 on mass 2 adds 3.
            setVelocity(velocity() + force / massOf(mass));
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::movePosition(Vec3 p) {
    // Only recorded here, so a later call before the step replaces the target. The flag is
    // separate because every position, zero included, is a valid target.
    moveTarget_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::moveRotation(Quat q) {
    rotateTarget_ = q.normalized();
    hasRotateTarget_ = true;
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

}  // namespace sl
