// A joystick mover for a player built on a rigid body instead of a capsule
// controller: the stick sets the body's velocity each physics step.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/joystick.h"
#include "engine/physics/rigidbody.h"

namespace sl::game {

class RigidBodyMvt : public Component {
public:
    Ref<Rigidbody> rb;
    Ref<Joystick> js;
    Ref<Animator> anim;
    float playerSpeed = 8;

    /// Turn factor per step toward the stick direction (no enemy lock here).
    static constexpr float kTurn = 0.6f;

    static void describe(TypeBuilder<RigidBodyMvt>& t);

protected:
    void onPhysicsStep() override;
};

}  // namespace sl::game
