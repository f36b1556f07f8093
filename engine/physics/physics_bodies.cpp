// Rigid bodies in Bullet, and the physics step: bringing Bullet up to date
// with the objects, simulating, and writing simulated bodies back.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace sl {

// Keeps one Bullet body per registered Rigidbody and carries poses both ways around the
// simulation. A step first pulls changed settings, move targets and collider poses into Bullet,
// then simulates, writes simulated bodies back to their transforms, and last compares and delivers
// touches. Colliders belong to the nearest registered body above them, and changing that set drops
// and rebuilds the whole body. The stored pose signature separates outside moves from those the
// step itself wrote.
BodyRec* PhysicsWorld::Impl::rec(const Rigidbody& rb) const {
    return static_cast<BodyRec*>(rb.state_);
}

// Starts at the collider's own object and climbs. A Rigidbody that is not registered with this
// world is passed over, so a collider can fall through to a body further up. Controllers never
// ride on a body.
BodyRec* PhysicsWorld::Impl::liveBodyFor(const Collider& c) const {
    if (c.isController())
        return nullptr;
    // The nearest registered body up the hierarchy carries the collider.
    for (const Object* o = &c.object(); o; o = o->parent()) {
        Rigidbody* rb = o->getComponent<Rigidbody>();
        if (rb && rb->physics_ == &owner && rb->state_)
            return rec(*rb);
    }
    return nullptr;
}

// The record holds the settings Bullet was last given; syncBody compares the component against
// them to see what changed.
void PhysicsWorld::Impl::readBodySettings(BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.useGravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
}

void PhysicsWorld::Impl::applyBodySettings(BodyRec& b) {
    if (!b.body)
        return;
    btRigidBody& body = *b.body;
    body.setGravity(b.useGravity && !b.kinematic ? toBt(owner.gravity_) : btVector3(0, 0, 0));
    // Damping is held to 0..1, so a drag of 3 acts as 1.
    body.setDamping(std::clamp(b.drag, 0.0f, 1.0f), std::clamp(b.angularDrag, 0.0f, 1.0f));
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
}

namespace {

// The shape's offset is in the collider's space, so it is turned by the relative rotation before
// being added to the relative position.
btTransform childTransform(const ColliderRec& r) {
    return btTransform(toBt(r.relRotation), toBt(r.relPosition + r.relRotation * r.local.offset));
}

}  // namespace

// A body with exactly one usable collider has no compound, and Bullet's body then sits at that
// shape's place instead of the object's. writeBack undoes the same local transform.
btTransform PhysicsWorld::Impl::bodyTransform(const BodyRec& b, const ObjectPose& p) const {
    btTransform object(toBt(p.rotation), toBt(p.position));
    return b.compound ? object : object * b.local;
}

// Recomputes the collider's pose relative to its body and touches Bullet only if it differs
// exactly. A child that merely travelled along with its body normally needs no update. Colliders
// left out of the body (child -1) just have the values stored.
bool PhysicsWorld::Impl::placeChild(BodyRec& b, ColliderRec& r, const ObjectPose& bodyPose) {
    Quat inv = bodyPose.rotation.inverse();
    Vec3 relPos = inv * (r.pose.position - bodyPose.position);
    Quat relRot = (inv * r.pose.rotation).normalized();
    bool changed = !relPos.exactlyEquals(r.relPosition) || relRot.x != r.relRotation.x ||
                   relRot.y != r.relRotation.y || relRot.z != r.relRotation.z ||
                   relRot.w != r.relRotation.w;
    r.relPosition = relPos;
    r.relRotation = relRot;
    if (changed && r.child >= 0) {
        if (b.compound) {
            b.compound->updateChildTransform(r.child, childTransform(r), true);
        } else {
            b.local = childTransform(r);
            placeBody(b, true);
        }
    }
    return changed;
}

// Expects no live Bullet body, so callers run dropBody first. Shapes are made anew for each valid
// collider, and the body is built even if none is usable, with an empty compound as its shape.
void PhysicsWorld::Impl::buildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    ObjectPose bp = poseOf(t);
    b.poseSig = poseSignature(t);
    std::vector<ColliderRec*> usable;
    int solid = 0, triggers = 0;
    for (ColliderRec* r : b.colliders) {
        r->child = -1;
        r->shape = BulletShape{};
        if (!r->valid)
            continue;
        if (r->local.type == ShapeType::Mesh && !b.kinematic) {
            if (!r->warnedMesh) {
                r->warnedMesh = true;
                logLine("MeshCollider on '" + r->owner->path() +
                        "' cannot move with a simulated Rigidbody; it is left out of the body");
            }
            continue;
        }
        r->shape = makeBulletShape(r->local);
        if (!r->shape.shape)
            continue;
        Quat inv = bp.rotation.inverse();
        r->relPosition = inv * (r->pose.position - bp.position);
        r->relRotation = (inv * r->pose.rotation).normalized();
        usable.push_back(r);
        (r->trigger ? triggers : solid) += 1;
    }
    // The no-response flag covers the whole Bullet object, so it needs at least one trigger and no
    // solid: counts of 2 and 0 set it, while 1 and 1, or 0 and 0, do not.
    b.trigger = triggers > 0 && solid == 0;
    btCollisionShape* shape = nullptr;
    b.local = btTransform::getIdentity();
    if (usable.size() == 1) {
        usable[0]->child = 0;
        b.local = childTransform(*usable[0]);
        shape = usable[0]->shape.shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(usable.size()));
        for (ColliderRec* r : usable) {
            r->child = b.compound->getNumChildShapes();
            b.compound->addChildShape(childTransform(*r), r->shape.shape.get());
        }
        shape = b.compound.get();
    }
    // Bullet treats zero mass as immovable, which suits a kinematic body. A simulated one with a
    // mass of zero or less gets 0.001 so that it still moves.
    float mass = b.kinematic ? 0.0f : (b.mass > 0.0f ? b.mass : 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (!usable.empty())
            shape->calculateLocalInertia(mass, inertia);
        // Zero inertia would stop Bullet from turning the body, so an empty or degenerate shape
        // falls back to the mass on each axis: mass 2 gives (2, 2, 2). The negated test catches
        // NaN as well.
        if (!(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0))
            inertia.setValue(mass, mass, mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserPointer(&b);
    body.setUserIndex(kTagBody);
    int flags = body.getCollisionFlags();
    if (b.kinematic) {
        // Bullet marks a zero-mass body as static, so that flag is exchanged for the kinematic
        // one.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (b.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // Sleeping bodies would stop reporting; this game has few bodies.
    body.setActivationState(DISABLE_DEACTIVATION);
    // The pose is set before the body joins the world, so its first bounds are right. Setting the
    // interpolation pose too leaves no earlier placement from which a velocity could be derived.
    btTransform tr = bodyTransform(b, bp);
    body.setWorldTransform(tr);
    body.setInterpolationWorldTransform(tr);
    world.addRigidBody(&body);
    // This must follow addRigidBody, which gives a simulated body the world's gravity and would
    // overwrite a body that has useGravity off.
    applyBodySettings(b);
    if (!b.kinematic) {
        // Restores the velocities that dropBody saved, so a simulated body keeps its motion
        // through a rebuild.
        body.setLinearVelocity(toBt(rb.velocity_));
        body.setAngularVelocity(toBt(rb.angularVelocity_));
    }
}

// Saves the velocities of a simulated body on the component, then releases the body, the compound
// and the child shapes in that order, since each refers to the next. The collider list stays,
// ready for buildBody.
void PhysicsWorld::Impl::dropBody(BodyRec& b) {
    if (b.body) {
        if (!b.kinematic) {
            b.rb->velocity_ = fromBt(b.body->getLinearVelocity());
            b.rb->angularVelocity_ = fromBt(b.body->getAngularVelocity());
        }
        world.removeRigidBody(b.body.get());
    }
    b.body.reset();
    b.compound.reset();  // before the child shapes it refers to
    for (ColliderRec* r : b.colliders) {
        r->shape = BulletShape{};
        r->child = -1;
    }
}

void PhysicsWorld::Impl::rebuildBody(BodyRec& b) {
    dropBody(b);
    buildBody(b);
}

void PhysicsWorld::Impl::attachToBody(ColliderRec& r, BodyRec& b) {
    // The old body is dropped before the list changes, because its compound still refers to the
    // shapes of the listed colliders.
    dropBody(b);
    r.body = &b;
    b.colliders.push_back(&r);
    buildBody(b);
}

// The collider must be on a body. dropBody runs while it is still listed, so its shape and child
// index are cleared with the others; the body is then rebuilt without it.
void PhysicsWorld::Impl::detachFromBody(ColliderRec& r) {
    BodyRec& b = *r.body;
    dropBody(b);
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), &r), b.colliders.end());
    r.body = nullptr;
    buildBody(b);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.physics_)
        return;
    Impl& I = *impl_;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.rb = &rb;
    b.owner = &rb.object();
    // Both links must be set before the loop below, because liveBodyFor recognises a body only
    // through them.
    rb.physics_ = this;
    rb.state_ = &b;
    I.readBodySettings(b);
    I.bodies.push_back(std::move(owned));
    // Colliders at or below this object whose nearest body is now this one.
    std::vector<ColliderRec*> moved;
    for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
        if (c->physics_ != this || I.liveBodyFor(*c) != &b)
            continue;
        ColliderRec* r = I.rec(*c);
        // A collider may so far have ridden on a body further up, which is rebuilt without it, or
        // had a Bullet object of its own.
        if (r->body) {
            I.detachFromBody(*r);
        } else {
            I.dropOwnObject(*r);
        }
        r->body = &b;
        b.colliders.push_back(r);
        moved.push_back(r);
    }
    I.buildBody(b);
    // Queries are updated once r->body is set, since that decides whether an entry counts as
    // moving.
    for (ColliderRec* r : moved)
        I.updateQuery(*r);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Impl& I = *impl_;
    BodyRec* b = I.rec(rb);
    if (!b)
        return;
    I.dropBody(*b);
    std::vector<ColliderRec*> cols = std::move(b->colliders);
    b->colliders.clear();
    // Clearing the links first makes liveBodyFor skip this body, so each collider goes to a body
    // further up or gets its own static object.
    rb.physics_ = nullptr;
    rb.state_ = nullptr;
    for (ColliderRec* r : cols) {
        r->body = nullptr;
        if (BodyRec* other = I.liveBodyFor(*r->collider)) {
            I.attachToBody(*r, *other);
        } else {
            I.buildOwnObject(*r);
        }
        I.updateQuery(*r);
    }
    // The record is erased last, as b points into it until here.
    auto it =
        std::find_if(I.bodies.begin(), I.bodies.end(), [b](const auto& p) { return p.get() == b; });
    if (it != I.bodies.end())
        I.bodies.erase(it);
}

void PhysicsWorld::Impl::placeBody(BodyRec& b, bool teleport) {
    const Transform& t = b.rb->transform();
    ObjectPose p = poseOf(t);
    b.poseSig = poseSignature(t);
    if (!b.body)
        return;
    btTransform tr = bodyTransform(b, p);
    b.body->setWorldTransform(tr);
    // A kinematic body keeps its previous placement, from which Bullet derives
    // the velocity it pushes others with.
    if (teleport || !b.kinematic)
        b.body->setInterpolationWorldTransform(tr);
    world.updateSingleAabb(b.body.get());
}

// Compares the component and its colliders with the record and picks the cheapest update: rebuild,
// new settings, or a new placement. A rebuild reads the current pose, so it needs no separate
// placement.
void PhysicsWorld::Impl::syncBody(BodyRec& b, float dt) {
    Rigidbody& rb = *b.rb;
    bool rebuild =
        rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.freezeRotation != b.freezeRotation;
    bool settings =
        rb.useGravity != b.useGravity || rb.drag != b.drag || rb.angularDrag != b.angularDrag;
    Transform& t = rb.transform();
    bool moved = false;
    if (rb.hasMoveTarget_ || rb.hasRotateTarget_) {
        // Either target may be set alone; the other half of the pose then comes from the
        // transform. Both are used up here, even when dt is 0.
        Vec3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : t.position();
        Quat q = rb.hasRotateTarget_ ? rb.rotateTarget_ : t.rotation();
        rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
        t.setPositionAndRotation(p, q);
        moved = true;
    } else if (poseSignature(t) != b.poseSig) {
        moved = true;
    }
    std::vector<ColliderRec*> changed;
    for (ColliderRec* r : b.colliders) {
        // Runs after the move targets are applied, so colliders on the body and below it see the
        // new pose.
        int ch = refresh(*r, false);
        if (ch & kShapeChanged)
            rebuild = true;
        if (ch)
            changed.push_back(r);
    }
    if (rebuild) {
        readBodySettings(b);
        rebuildBody(b);
    } else {
        if (settings) {
            readBodySettings(b);
            applyBodySettings(b);
        }
        if (moved)
            placeBody(b, false);
        ObjectPose bp = poseOf(t);
        for (ColliderRec* r : changed) {
            // A collider on the body's own object cannot move relative to it.
            if (r->owner != b.owner)
                placeChild(b, *r, bp);
        }
    }
    for (ColliderRec* r : changed)
        updateQuery(*r);
    // Acceleration becomes a change of velocity: 10 over a dt of 0.02 adds 0.2. With dt 0 it stays
    // pending, so syncTransforms() does not use it up before the next step.
    if (b.body && !b.kinematic && dt > 0.0f && rb.pendingAcceleration_ != Vec3::zero()) {
        b.body->setLinearVelocity(b.body->getLinearVelocity() + toBt(rb.pendingAcceleration_ * dt));
    }
    if (dt > 0.0f)
        rb.pendingAcceleration_ = Vec3::zero();
}

void PhysicsWorld::Impl::writeBack(BodyRec& b) {
    if (!b.body || b.kinematic)
        return;
    btTransform tr = b.body->getWorldTransform();
    // Takes the single shape's placement back out, which gives the object's own pose.
    if (!b.compound)
        tr = tr * b.local.inverse();
    Transform& t = b.rb->transform();
    t.setPositionAndRotation(fromBt(tr.getOrigin()), fromBt(tr.getRotation()).normalized());
    // Recording the new signature keeps the next sync from taking Bullet's own motion for an
    // outside move.
    b.poseSig = poseSignature(t);
    for (ColliderRec* r : b.colliders) {
        if (refresh(*r, false))
            updateQuery(*r);
    }
}

void PhysicsWorld::Impl::sync(float dt) {
    for (auto& owned : colliders) {
        ColliderRec& r = *owned;
        // Refreshing here would consume the changes that syncBody needs to see.
        if (r.body)
            continue;  // with its body below
        int ch = refresh(r, false);
        if (!ch)
            continue;
        // A new shape or trigger state needs a new Bullet object, a new pose only a move. A layer
        // change alone goes straight to the query entry.
        if (ch & kShapeChanged) {
            dropOwnObject(r);
            buildOwnObject(r);
        } else if (ch & kPoseChanged) {
            placeOwnObject(r);
        }
        updateQuery(r);
    }
    for (auto& b : bodies)
        syncBody(*b, dt);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync(0.0f);
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& I = *impl_;
    I.sync(dt);
    // Saved before the step because resolving contacts changes the velocities, and contact events
    // report the ones the bodies came in with.
    for (auto& b : I.bodies) {
        b->velocityBefore = b->body ? fromBt(b->body->getLinearVelocity()) : Vec3{};
    }
    // Zero substeps makes Bullet run a single step of exactly dt, with no time carried over.
    if (dt > 0.0f)
        I.world.stepSimulation(dt, 0, dt);
    for (auto& b : I.bodies)
        I.writeBack(*b);
    std::vector<PendingEvent> events;
    // Exits owed since the last step go out first. Swapping also leaves pending empty, so events
    // queued by callbacks during delivery wait for the next step.
    events.swap(I.pending);
    I.diffPairs(I.gatherPairs(), events);
    I.deliver(events);
}

}  // namespace sl
