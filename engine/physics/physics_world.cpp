// PhysicsWorld: the Bullet world, colliders joining and leaving it, and the
// queries served from the query structure.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace sl {

// Lets a pair through when at least one side is a rigid body or a controller and the owners
// differ; two plain static colliders give false and false, so they never pair. Bullet asks this
// callback instead of comparing filter groups and masks.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto describe = [](const btCollisionObject* o, Object*& owner) {
        // The user index tells which record type the user pointer holds, so both must be set
        // together on every object that joins the world.
        if (o->getUserIndex() == kTagBody) {
            owner = static_cast<BodyRec*>(o->getUserPointer())->owner;
            return true;
        }
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        owner = r->owner;
        return r->controller;
    };
    Object *oa = nullptr, *ob = nullptr;
    bool activeA = describe(a, oa);
    bool activeB = describe(b, ob);
    return (activeA || activeB) && oa != ob;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(toBt(o.gravity_));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects are placed by hand when they move; only moving ones need
    // their boxes refreshed every step.
    world.setForceUpdateAllAabbs(false);
}

// Takes every object out of the Bullet world before its record goes, then clears the back
// pointers, so a component that outlives this world does not reach a freed record. No exit events
// are sent from here.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        if (b->body)
            world.removeRigidBody(b->body.get());
        if (b->rb)
            b->rb->physics_ = nullptr, b->rb->state_ = nullptr;
    }
    for (auto& r : colliders) {
        if (r->object)
            world.removeCollisionObject(r->object.get());
        r->collider->physics_ = nullptr;
        r->collider->state_ = nullptr;
    }
}

// Impl's constructor reads gravity_ through the reference it is given, so gravity_ has to stay
// declared before impl_ in the class.
PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::in(World& world) {
    if (PhysicsWorld* pw = world.system<PhysicsWorld>())
        return *pw;
    return world.addSystem<PhysicsWorld>(world);
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(toBt(g));
    // Bullet also keeps a gravity on each rigid body, so the bodies have their settings applied
    // again, after gravity_ holds the new value.
    for (auto& b : impl_->bodies)
        impl_->applyBodySettings(*b);
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

const QueryIndex& PhysicsWorld::queryIndex() const {
    return impl_->queries;
}

// --- Colliders ---

void PhysicsWorld::addCollider(Collider& c) {
    if (c.physics_)
        return;
    Impl& I = *impl_;
    auto r = std::make_unique<ColliderRec>();
    r->collider = &c;
    r->owner = &c.object();
    r->controller = c.isController();
    // Given once and kept through removal, so a collider disabled and enabled again returns to its
    // old place in query order.
    if (c.serial_ == 0)
        c.serial_ = I.nextSerial++;
    c.physics_ = this;
    c.state_ = r.get();
    // Forced, because the new record holds only defaults and a comparison with them could miss a
    // change. It also sets r->valid, which the building and query steps below read.
    I.refresh(*r, true);
    if (BodyRec* b = I.liveBodyFor(c)) {
        I.attachToBody(*r, *b);
    } else {
        I.buildOwnObject(*r);
    }
    // Comes after the body is attached, since updateQuery files the shape as static or moving by
    // looking at r.body.
    I.updateQuery(*r);
    I.colliders.push_back(std::move(r));
}

void PhysicsWorld::removeCollider(Collider& c) {
    Impl& I = *impl_;
    ColliderRec* r = I.rec(c);
    if (!r)
        return;
    // Runs while the record and its Bullet object still exist; the flag is false during a scene
    // unload, whose pairs end silently.
    I.endPairsWith(c, !unloading_);
    if (r->body) {
        I.detachFromBody(*r);
    } else {
        I.dropOwnObject(*r);
    }
    I.dropQuery(*r);
    c.physics_ = nullptr;
    c.state_ = nullptr;
    auto it = std::find_if(I.colliders.begin(), I.colliders.end(),
                           [r](const auto& p) { return p.get() == r; });
    // Swap and pop avoids shifting the list but changes its order, so nothing may rely on that
    // order; queries sort by serial instead. The pop frees the record, so it comes after the last
    // use of r.
    if (it != I.colliders.end()) {
        std::swap(*it, I.colliders.back());
        I.colliders.pop_back();
    }
}

// Removal comes first because ending pairs may leave new exits in the pending list, which the loop
// below then picks out.
void PhysicsWorld::forgetCollider(Collider& c) {
    if (c.physics_ == this)
        removeCollider(c);
    // Exits still owed to or about this collider go out now, while it exists.
    std::vector<PendingEvent> now;
    auto& pending = impl_->pending;
    // Compacts the list in place, keeping its order: from [A, X, B] with X naming this collider,
    // now gets X and pending becomes [A, B].
    auto keep = pending.begin();
    for (auto& e : pending) {
        if (e.pair.a == &c || e.pair.b == &c) {
            now.push_back(e);
        } else {
            *keep++ = e;
        }
    }
    pending.erase(keep, pending.end());
    // The events are already out of pending and in a local list, so callbacks that change pending
    // do not disturb this delivery. During an unload they are dropped.
    if (!unloading_)
        impl_->deliver(now);
}

// Gives a collider without a body its own Bullet object. An invalid shape, or one Bullet gets no
// shape for, leaves r.object null, which placeOwnObject and dropOwnObject accept.
void PhysicsWorld::Impl::buildOwnObject(ColliderRec& r) {
    if (!r.valid)
        return;
    float skin = 0.0f;
    // A negative skinWidth counts as 0, so the capsule is never shrunk by it.
    if (r.controller)
        skin = std::max(0.0f, static_cast<CharacterController*>(r.collider)->skinWidth);
    r.shape = makeBulletShape(r.local, skin);
    if (!r.shape.shape)
        return;
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.shape.get());
    // Set before the object joins the world, because the pair filter reads the pointer and index
    // as soon as the broadphase considers a pair.
    o.setUserPointer(&r);
    o.setUserIndex(kTagCollider);
    int flags = o.getCollisionFlags();
    if (r.controller) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // With forced box updates off, Bullet skips sleeping objects when it refreshes boxes, so a
        // static collider costs nothing there until placeOwnObject moves it.
        o.setActivationState(ISLAND_SLEEPING);
    }
    if (r.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Has to follow the add, since refreshing the box needs the broadphase proxy that adding
    // creates.
    placeOwnObject(r);
}

void PhysicsWorld::Impl::dropOwnObject(ColliderRec& r) {
    if (r.object)
        world.removeCollisionObject(r.object.get());
    // The Bullet object keeps a raw pointer to its shape, so it is released before the shape.
    r.object.reset();
    r.shape = BulletShape{};
}

void PhysicsWorld::Impl::placeOwnObject(ColliderRec& r) {
    if (!r.object)
        return;
    btTransform tr;
    tr.setIdentity();
    // The offset turns with the object even for an upright capsule; only the capsule's own
    // orientation ignores the rotation.
    tr.setOrigin(toBt(r.pose.position + r.pose.rotation * r.local.offset));
    if (!r.local.upright)
        tr.setRotation(toBt(r.pose.rotation));
    r.object->setWorldTransform(tr);
    r.object->setInterpolationWorldTransform(tr);
    world.updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::updateQuery(ColliderRec& r) {
    if (!r.valid) {
        dropQuery(r);
        return;
    }
    WorldShape shape = r.local.place(r.pose);
    bool moving = r.body || r.controller;
    // A static entry cannot stand for a collider that now moves, so it is dropped and added again
    // below as moving.
    if (r.query != kNoQueryId && moving && queries.isStatic(r.query))
        dropQuery(r);
    if (r.query == kNoQueryId) {
        r.query = queries.add(shape, r.layer, r.trigger, r.collider->serial(), !moving);
        // queryOwners is indexed by query id: id 5 with four slots grows the list to six, the gap
        // filled with null.
        if (queryOwners.size() <= r.query)
            queryOwners.resize(r.query + 1, nullptr);
        queryOwners[r.query] = r.collider;
        return;
    }
    queries.update(r.query, shape);
    queries.setLayer(r.query, r.layer);
    queries.setTrigger(r.query, r.trigger);
}

void PhysicsWorld::Impl::dropQuery(ColliderRec& r) {
    if (r.query == kNoQueryId)
        return;
    queries.remove(r.query);
    queryOwners[r.query] = nullptr;
    r.query = kNoQueryId;
}

// Copies the collider's current pose, shape, trigger flag and layer into its record and returns a
// mask of what changed. Callers must run it before updateQuery or buildOwnObject, which read only
// the record.
int PhysicsWorld::Impl::refresh(ColliderRec& r, bool force) {
    const Collider& c = *r.collider;
    const Transform& t = c.transform();
    int changes = 0;
    std::uint64_t sig = poseSignature(t);
    if (force || sig != r.poseSig) {
        ObjectPose p = poseOf(t);
        // The signature is just a quick filter; when it differs, the values themselves decide, so
        // an object set to the pose it already had reports no change.
        if (force || !p.position.exactlyEquals(r.pose.position) ||
            !(p.rotation.x == r.pose.rotation.x && p.rotation.y == r.pose.rotation.y &&
              p.rotation.z == r.pose.rotation.z && p.rotation.w == r.pose.rotation.w) ||
            !p.scale.exactlyEquals(r.pose.scale)) {
            changes |= kPoseChanged;
        }
        r.pose = p;
        r.poseSig = sig;
    }
    // Asked for on every call, since sizes and centre are public fields that can change without
    // notice. The upright flag is set before the comparison, or a controller would look changed
    // each time.
    LocalShape l = c.localShape(r.pose.scale);
    if (r.controller)
        l.upright = true;
    if (force || !(l == r.local)) {
        r.local = std::move(l);
        changes |= kShapeChanged;
    }
    bool trig = !r.controller && c.isTrigger;
    int layer = r.owner->layer();
    if (force || trig != r.trigger)
        changes |= kShapeChanged;  // the Bullet flags change
    if (force || layer != r.layer)
        changes |= kLayerChanged;
    r.trigger = trig;
    r.layer = layer;
    if (changes & (kPoseChanged | kShapeChanged)) {
        auto finite = [](Vec3 v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        };
        bool ok = r.local.finite() && finite(r.pose.position) && finite(r.pose.scale) &&
                  std::isfinite(r.pose.rotation.x) && std::isfinite(r.pose.rotation.y) &&
                  std::isfinite(r.pose.rotation.z) && std::isfinite(r.pose.rotation.w);
        // warned is not reset here, so a collider logs once, while valid is worked out again at
        // each pose or shape change and can bring it back.
        if (!ok && !r.warned) {
            r.warned = true;
            logLine("Collider on '" + r.owner->path() +
                    "' has a non-finite size or pose; it is left out of physics until fixed");
        }
        r.valid = ok;
    }
    return changes;
}

// --- Queries ---

namespace {

/// A ray hit of the queries as the world reports it, with its collider.
RaycastHit toHit(const QueryRayHit& h, const std::vector<Collider*>& owners) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider = owners[h.id];
    return hit;
}

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit, QueryTriggers triggers) const {
    QueryRayHit h;
    if (!impl_->queries.raycast(origin, direction, maxDistance, mask, h, triggers))
        return false;
    // On a miss the caller's hit keeps its old contents; passing null asks only whether something
    // is hit.
    if (hit)
        *hit = toHit(h, impl_->queryOwners);
    return true;
}

void PhysicsWorld::gatherRays(Vec3 origin, float reach, LayerMask mask, RayGather& out,
                              QueryTriggers triggers) const {
    impl_->queries.gatherRays(origin, reach, mask, out, triggers);
}

bool PhysicsWorld::raycast(const RayGather& from, Vec3 direction, float maxDistance,
                           RaycastHit* hit) const {
    QueryRayHit h;
    if (!impl_->queries.raycast(from, direction, maxDistance, h))
        return false;
    if (hit)
        *hit = toHit(h, impl_->queryOwners);
    return true;
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                 std::vector<Collider*>& out, QueryTriggers triggers) const {
    // The id buffer is shared by all calls on this world to save allocations, so even this const
    // query must not run on two threads at once.
    std::vector<QueryId>& ids = impl_->scratch;
    impl_->queries.overlapSphere(center, radius, mask, ids, triggers);
    out.clear();
    out.reserve(ids.size());
    for (QueryId id : ids)
        out.push_back(impl_->queryOwners[id]);
}

// Allocates a new vector per call; the overload above reuses the caller's capacity, which suits
// repeated queries.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> out;
    overlapSphere(center, radius, mask, out, triggers);
    return out;
}

}  // namespace sl
