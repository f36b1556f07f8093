// A rigid body: the colliders on its own object move with it, simulated by
// Bullet in the physics step, or, when kinematic, following its transform.
#pragma once

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass * distance / s^2, spread over the next physics step
    Acceleration,    // distance / s^2 over the next step, whatever the mass
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    /// Non-positive masses count as 1e-3 for the forces that divide by it.
    float mass = 1.0f;
    /// Linear and angular damping per second, clamped to [0, 1].
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Kinematic bodies are not simulated: they follow their transform and push
    /// the simulated bodies they meet.
    bool isKinematic = false;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    /// In radians per second about each world axis.
    void setAngularVelocity(Vec3 w);
    /// Force and Acceleration act during the next physics step (summed until
    /// then); Impulse and VelocityChange change the velocity at once.
    /// Kinematic bodies ignore forces.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// The body's position and rotation (its object's world pose).
    Vec3 position() const;
    Quat rotation() const;
    /// Moves the body there in the next physics step; a kinematic body sweeps
    /// along the way (with the velocity that implies), others are placed.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    static void describe(TypeBuilder<Rigidbody>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    void* state_ = nullptr;
    // Kept while the body is not in a world, and handed to it on joining.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    // Summed forces for the next step, as accelerations.
    Vec3 pendingAcceleration_;
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vec3 moveTarget_;
    Quat rotateTarget_;
};

}  // namespace sl
