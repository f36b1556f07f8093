// A thrown or shot projectile: homes on its target, or without one flies the
// way the player faces; it kills the first enemy it touches (the enemies carry
// trigger capsules), passes through the player and other triggers, and breaks
// on anything solid. Every flight ends: a projectile still flying after its
// lifetime breaks as on a wall.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/query_types.h"

namespace sl::game {

class PlayerEvents;

/// On every projectile template, with a collider and a kinematic body so that
/// its contacts report. Projectiles are switched off, never destroyed.
class ShootBale : public Component {
public:
    /// Units per second; grows by kHomingGain every physics step while homing.
    float speed = 12;
    /// Hit effect (a template), shown for 2 s; may be empty.
    Ref<Object> Explosion;
    /// Layers it skims without breaking while it homes: the floor. Enemies
    /// stand with their pivot on the floor, so a homing projectile dives toward
    /// it at the end. Once its target is gone the floor stops it like a wall.
    LayerMask groundMask = layerBit(11);
    /// Seconds of flight (game time) after which it breaks, hit or not, so
    /// that an attack always ends: a lost target's last offset may take it
    /// under the floor or through a thin wall in one step.
    float lifetime = 3;

    static constexpr float kHomingGain = 0.02f;
    /// Distance from the target at which a homing projectile has arrived.
    static constexpr float kArrival = 0.5f;
    /// Seconds a hit effect stays.
    static constexpr float kEffectSeconds = 2;

    /// Called once right after the projectile is made: the enemy to home on
    /// (may be none) and the thrower. The forward direction is not used.
    void SetTarget(Transform* t, Vec3 forward, PlayerEvents* thrower);

    Transform* homingTarget() const { return target.get(); }
    Vec3 lastOffset() const { return dire; }

    void onContactEnter(const Contact& contact) override;
    /// Only an enemy's trigger counts: lasers, spikes, pads, pickups and
    /// doors' zones neither kill nor stop it.
    void onTriggerEnter(Collider& other) override;

    static void describe(TypeBuilder<ShootBale>& t);

protected:
    void onPhysicsStep() override;

private:
    /// Switches the projectile off; without a kill the thrower's attack is over.
    void breakOff(bool killed);
    void showEffect(Vec3 position, Quat rotation);
    /// The kill of an enemy it touched (by its collider or its trigger).
    void strike(Object& enemy);
    bool targetLost() const;

    Ref<Transform> target;
    /// Last offset from the projectile to its target (not normalised).
    Vec3 dire;
    Ref<PlayerEvents> playerEvents;
    bool hadTarget_ = false;
    /// Game time flown so far.
    float flown_ = 0;
};

}  // namespace sl::game
