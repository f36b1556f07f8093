// The capsule character controller: an upright capsule that moves only when
// told to, by sweeps against solid colliders, sliding along walls, climbing
// steps up to stepOffset and slopes up to slopeLimit, and keeping skinWidth
// away from what it touches.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"

namespace sl {

/// Which sides of the capsule touched something during the last move.
enum CollisionFlags : std::uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    /// End to end, caps included.
    float height = 2.0f;
    /// Steepest slope (degrees from level) it walks up; steeper ones act as walls.
    float slopeLimit = 45.0f;
    /// Highest ledge it steps onto while walking.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches; the capsule as
    /// Bullet sees it (for triggers and contacts) includes it.
    float skinWidth = 0.08f;

    /// Moves by `motion` (world units, this frame) with collision: the motion
    /// stops at solid colliders and slides along them. Triggers do not block.
    /// Does nothing (logged once) unless the controller is live.
    CollisionFlags move(Vec3 motion);
    /// Whether the capsule stood on something at the end of the last move.
    bool isGrounded() const { return grounded_; }
    /// Distance actually moved by the last move, divided by its frame's time.
    Vec3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    LocalShape localShape(Vec3 scale) const override;
    bool isController() const override { return true; }
    static void describe(TypeBuilder<CharacterController>& t);

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    Vec3 velocity_;
    CollisionFlags flags_ = kCollidedNone;
    bool warnedInactive_ = false;
};

}  // namespace sl
