// The rigid-body joystick mover.
#include "game/player/rigid_body_mvt.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::game {

// Reads the joystick once per physics step and derives the body's velocity, the animation value
// and the facing from it, keeping nothing between steps.
void RigidBodyMvt::describe(TypeBuilder<RigidBodyMvt>& t) {
    t.field("rb", &RigidBodyMvt::rb)
        .field("js", &RigidBodyMvt::js)
        .field("anim", &RigidBodyMvt::anim)
        .field("playerSpeed", &RigidBodyMvt::playerSpeed);
}

void RigidBodyMvt::onPhysicsStep() {
    const Joystick* stick = js.get();
    const Vec3 input = stick ? Vec3{stick->horizontal(), 0, stick->vertical()} : Vec3{};
    const Vec3 direction = input.normalized();
    const float dt = world().time().deltaTime;
    if (Rigidbody* body = rb.get())
        body->setVelocity(direction * dt * playerSpeed);
    if (Animator* a = anim.get())
        a->setFloat("speed", std::abs(input.length() * dt * playerSpeed));
    // A released stick keeps the last facing. At 0.6 a reversed stick blends to -0.2 of the old
    // forward, so the player flips at once.
    if (input != Vec3::zero()) {
        const Vec3 forward = transform().forward();
        transform().setForward(forward + (direction - forward) * kTurn);
    }
}

}  // namespace sl::game
