// The world's physics: every live collider, rigid body and character
// controller, simulated by Bullet in the physics step, with trigger and
// contact callbacks delivered after it, and ray and sphere queries served by
// our own query structure.
//
// Which pairs report: a pair of colliders reports only when at least one of
// them belongs to a Rigidbody (kinematic or not) or is a CharacterController,
// and the two are on different objects. A pair with a trigger in it reports
// trigger enter, then stay in every later physics step while they overlap,
// then exit; a pair of solid colliders reports contact enter when they start
// touching (within kContactOffset). Both objects' live components hear it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/math/vec3.h"
#include "engine/physics/contact.h"
#include "engine/physics/query_types.h"

namespace sl {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class QueryIndex;
struct RayGather;

class PhysicsWorld : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Physics; }
    /// Solid colliders closer than this count as touching.
    static constexpr float kContactOffset = 0.01f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world's PhysicsWorld, added to it when it has none yet (the first
    /// collider, body or controller to become live does this).
    static PhysicsWorld& in(World& world);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    // --- Queries ---
    // They see colliders where the last physics step (or syncTransforms) left
    // them; colliders that became live since are seen at once, those no longer
    // live are gone at once. They see triggers unless told not to.

    /// First collider on a layer in `mask` hit by the ray from `origin` along
    /// `direction` (any non-zero length) within maxDistance. A ray that starts
    /// inside a solid shape does not hit that shape. Ties in distance go to the
    /// collider that became live first.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                 RaycastHit* hit = nullptr, QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Many rays from one point, none longer than `reach` (a vision cone's
    /// fan): what they can hit is gathered once, and each raycast(from, ...)
    /// then answers exactly as raycast(from.origin, ...) with the gathered mask
    /// and trigger choice would, faster. Gather again after colliders change.
    void gatherRays(Vec3 origin, float reach, LayerMask mask, RayGather& out,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
    bool raycast(const RayGather& from, Vec3 direction, float maxDistance,
                 RaycastHit* hit = nullptr) const;

    /// Colliders on a layer in `mask` that touch the sphere (touching counts),
    /// in the order they first became live (ascending Collider::serial()).
    /// `out` is cleared first.
    void overlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;

    /// Brings Bullet and the queries up to date with moved objects now rather
    /// than at the next physics step.
    void syncTransforms();

    /// Sync, simulate one fixed step, write simulated bodies back to their
    /// objects, then deliver the trigger and contact callbacks of the step.
    void physicsStep(float dt) override;
    /// A scene unload ends every pair of the old scene silently.
    void beforeSceneUnload() override { unloading_ = true; }
    void afterSceneLoad() override { unloading_ = false; }

    std::size_t colliderCount() const;
    const QueryIndex& queryIndex() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    /// The collider is being destroyed: exits still owed for it are delivered now.
    void forgetCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);

    World& world_;
    bool unloading_ = false;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace sl
