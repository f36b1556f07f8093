// Inside PhysicsWorld: the Bullet world, the record kept per collider and per
// rigid body, and the pair bookkeeping behind the callbacks. Private to
// engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/local_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_index.h"

namespace sl {

class Object;
class Transform;

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Changes whenever the local pose of the transform or of any parent changes,
/// or the chain of parents itself does.
std::uint64_t poseSignature(const Transform& t);
ObjectPose poseOf(const Transform& t);

// Tags in btCollisionObject::getUserIndex().
enum BulletTag : int { kTagCollider = 1, kTagBody = 2 };

struct BodyRec;

/// Bullet's shape for one collider, with the mesh data a triangle mesh keeps.
struct BulletShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
};
/// Builds the Bullet shape of a local shape; `extraRadius` grows spheres and
/// capsules (a controller's skin). Returns an empty shape for meshes without triangles.
BulletShape makeBulletShape(const LocalShape& l, float extraRadius = 0.0f);

struct ColliderRec {
    Collider* collider = nullptr;
    Object* owner = nullptr;
    BodyRec* body = nullptr;  // set while part of a rigid body
    int child = -1;           // index in the body's compound
    Vec3 relPosition;         // pose relative to the body's object, while in a body
    Quat relRotation;
    // A collider outside a body has its own Bullet object.
    std::unique_ptr<btCollisionObject> object;
    BulletShape shape;
    LocalShape local;
    ObjectPose pose;
    std::uint64_t poseSig = 0;
    int layer = 0;
    bool trigger = false;
    bool controller = false;
    bool valid = false;       // finite shape and pose: in Bullet and in the queries
    bool warned = false;      // about a shape Bullet cannot take
    bool warnedMesh = false;  // about a mesh on a simulated body
    QueryId query = kNoQueryId;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Object* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    // Several colliders share a compound shape; a single one is the body's own
    // shape, the body placed at the collider (`local` from the object's pose),
    // because Bullet only finds touching compound children once their boxes overlap.
    std::unique_ptr<btCompoundShape> compound;
    btTransform local = btTransform::getIdentity();
    std::vector<ColliderRec*> colliders;  // compound children, in order
    std::uint64_t poseSig = 0;
    Vec3 velocityBefore;  // before the last step's solver (what a contact met)
    bool kinematic = false;
    bool trigger = false;  // every collider a trigger: no contact response
    float mass = 1;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0, angularDrag = 0;
};

/// A pair of colliders in touch, keyed by their serials (a's below b's).
struct TouchPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    Vec3 point;
    Vec3 normal;            // from b towards a
    Vec3 relativeVelocity;  // a's minus b's
    std::uint64_t key() const {
        return (static_cast<std::uint64_t>(a->serial()) << 32) | b->serial();
    }
};

enum RefreshChange : int { kPoseChanged = 1, kShapeChanged = 2, kLayerChanged = 4 };

enum class PhysicsEvent : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, ContactEnter };

struct PendingEvent {
    PhysicsEvent kind;
    TouchPair pair;
};

/// Lets pairs through the broadphase only when one side is a rigid body or a
/// controller and the two belong to different objects.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    QueryIndex queries;
    std::vector<Collider*> queryOwners;  // by QueryId
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::uint32_t nextSerial = 1;
    std::vector<TouchPair> pairs;          // touching after the last step, by key
    std::vector<PendingEvent> pending;     // exits owed by colliders that left
    mutable std::vector<QueryId> scratch;  // overlap results before mapping to colliders

    ColliderRec* rec(const Collider& c) const { return static_cast<ColliderRec*>(c.state_); }
    BodyRec* rec(const Rigidbody& rb) const;

    // Placement of one collider outside a body.
    void buildOwnObject(ColliderRec& r);
    void dropOwnObject(ColliderRec& r);
    void placeOwnObject(ColliderRec& r);
    void updateQuery(ColliderRec& r);
    void dropQuery(ColliderRec& r);
    /// Reads the collider's pose, shape, layer and trigger flag; returns what
    /// changed (RefreshChange bits).
    int refresh(ColliderRec& r, bool force);

    // Rigid bodies.
    void buildBody(BodyRec& b);
    void dropBody(BodyRec& b);
    void attachToBody(ColliderRec& r, BodyRec& b);
    void detachFromBody(ColliderRec& r);
    BodyRec* liveBodyFor(const Collider& c) const;
    void readBodySettings(BodyRec& b);
    void applyBodySettings(BodyRec& b);
    void rebuildBody(BodyRec& b);
    void placeBody(BodyRec& b, bool teleport);
    /// The body's Bullet transform for its object at `p`.
    btTransform bodyTransform(const BodyRec& b, const ObjectPose& p) const;
    /// Places a body's collider in its compound; true if its placement changed.
    bool placeChild(BodyRec& b, ColliderRec& r, const ObjectPose& bodyPose);
    void syncBody(BodyRec& b, float dt);
    void writeBack(BodyRec& b);

    void sync(float dt);
    /// Pairs in touch now, from Bullet's contact manifolds.
    std::vector<TouchPair> gatherPairs() const;
    /// Which collider of a Bullet object a contact point belongs to.
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    Vec3 velocityOf(const Collider& c) const;
    void diffPairs(std::vector<TouchPair> now, std::vector<PendingEvent>& out);
    void deliver(const std::vector<PendingEvent>& events);
    /// Ends every pair with `c`, owing exits for trigger pairs when `owe`.
    void endPairsWith(const Collider& c, bool owe);
};

}  // namespace sl
