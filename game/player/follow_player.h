// The pet: trails the player at an offset, running faster the farther it
// lags, and stands (its animation running) once it has caught up.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/common/seams.h"

namespace sl::game {

class FollowPlayer : public Component, public Follower {
public:
    /// The character followed; the skin applier sets it to the player.
    Ref<Transform> target;
    /// Current travel speed, units per second.
    float speed = 0;
    /// Set 1 s after the pet starts.
    bool canFollow = false;
    /// The pet's state machine; it runs only while the pet stands.
    Ref<Animator> anim;
    /// Added to the target's position: the spot the pet heads for.
    Vec3 offset;

    void Settarget(Transform* t) { target = t; }
    void followTarget(Transform* t) override { Settarget(t); }
    /// Removes the pet.
    void HitTarget();

    /// Within this of its spot the pet stands.
    static constexpr float kArrived = 0.5f;

    static void describe(TypeBuilder<FollowPlayer>& t) {
        t.field("target", &FollowPlayer::target)
            .field("speed", &FollowPlayer::speed)
            .field("canFollow", &FollowPlayer::canFollow)
            .field("anim", &FollowPlayer::anim)
            .field("offset", &FollowPlayer::offset)
            .handler("HitTarget", &FollowPlayer::HitTarget);
    }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Routine WaitToFollow();
};

}  // namespace sl::game
