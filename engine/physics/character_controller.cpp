// Character controller: moves as a kinematic capsule by Bullet sweeps. Each
// move steps up by stepOffset (when walking on the ground), slides along what
// the horizontal motion meets, then comes back down, snapping to ground within
// stepOffset below. Slopes steeper than slopeLimit act as walls.
#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world_impl.h"

namespace sl {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
// Penetration left alone: deeper overlaps are pushed out before moving.
constexpr float kPenetrationSlop = 1e-4f;

const Object* ownerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kTagBody)
        return static_cast<const BodyRec*>(o->getUserPointer())->owner;
    return static_cast<const ColliderRec*>(o->getUserPointer())->owner;
}

bool isTriggerChild(const btCollisionObject* o, int child) {
    if (o->getUserIndex() != kTagBody)
        return false;
    for (const ColliderRec* r : static_cast<const BodyRec*>(o->getUserPointer())->colliders) {
        if (r->child == child)
            return r->trigger;
    }
    return false;
}

// Closest solid hit of the capsule swept from `from` to `to`; triggers, the
// controller's own object and shapes it starts moving away from are ignored.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Object* self)
        : ClosestConvexResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        return ownerOf(o) != self_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        if (r.m_localShapeInfo &&
            isTriggerChild(r.m_hitCollisionObject, r.m_localShapeInfo->m_triangleIndex)) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(r, inWorld);
    }
    const Object* self_;
};

// The deepest overlap with something the controller cannot push: statics,
// kinematic bodies and other controllers.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* selfObject, const Object* self)
        : selfObject_(selfObject), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        if (!o->isStaticOrKinematicObject())
            return false;
        return ownerOf(o) != self_;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool selfIsA = w0->getCollisionObject() == selfObject_;
        const btCollisionObject* other =
            selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        if (isTriggerChild(other, selfIsA ? i1 : i0))
            return 0;
        float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal on B points towards A.
            Vec3 n = fromBt(cp.m_normalWorldOnB);
            normal = selfIsA ? n : -n;
        }
        return 0;
    }
    const btCollisionObject* selfObject_;
    const Object* self_;
    float deepest = 0.0f;
    Vec3 normal;
};

struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    Vec3 normal;
};

class Mover {
public:
    Mover(PhysicsWorld::Impl& impl, ColliderRec& rec, const CharacterController& cc)
        : impl_(impl),
          rec_(rec),
          shape_(static_cast<const btConvexShape*>(rec.shape.shape.get())),
          cc_(cc),
          cosSlope_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad)) {}

    Sweep sweep(Vec3 from, Vec3 to) const {
        Sweep s;
        if ((to - from).sqrLength() < 1e-14f)
            return s;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(toBt(from));
        b.setOrigin(toBt(to));
        SweepCallback cb(a.getOrigin(), b.getOrigin(), rec_.owner);
        impl_.world.convexSweepTest(shape_, a, b, cb, 0.0f);
        if (!cb.hasHit())
            return s;
        s.hit = true;
        s.fraction = std::clamp(static_cast<float>(cb.m_closestHitFraction), 0.0f, 1.0f);
        s.normal = fromBt(cb.m_hitNormalWorld).normalized();
        if (dot(s.normal, to - from) > 0.0f)
            s.normal = -s.normal;
        return s;
    }

    /// Pushes the capsule out of what it overlaps.
    Vec3 recover(Vec3 pos) const {
        btCollisionObject& self = *rec_.object;
        btTransform saved = self.getWorldTransform();
        for (int i = 0; i < kRecoverIterations; ++i) {
            btTransform tr;
            tr.setIdentity();
            tr.setOrigin(toBt(pos));
            self.setWorldTransform(tr);
            OverlapCallback cb(&self, rec_.owner);
            impl_.world.contactTest(&self, cb);
            if (cb.deepest > -kPenetrationSlop)
                break;
            pos += cb.normal * -cb.deepest;
        }
        self.setWorldTransform(saved);
        return pos;
    }

    void slide(Vec3& pos, Vec3 motion, int& flags) const {
        const Vec3 original = motion;
        for (int i = 0; i < kSlideIterations && motion.sqrLength() > 1e-12f; ++i) {
            Sweep s = sweep(pos, pos + motion);
            if (!s.hit) {
                pos += motion;
                return;
            }
            pos += motion * s.fraction;
            flags |= classify(s.normal);
            Vec3 n = s.normal;
            if (n.y < cosSlope_) {
                // Too steep to climb: slide as along a wall.
                n.y = 0.0f;
                n = n.normalized();
                if (n.sqrLength() == 0.0f)
                    return;
            }
            motion = motion * (1.0f - s.fraction);
            motion -= n * dot(motion, n);
            // Never slide back against the way it was going (corners).
            if (dot(motion, original) <= 0.0f)
                return;
        }
    }

    int classify(Vec3 n) const {
        if (n.y >= 0.7f)
            return kCollidedBelow;
        if (n.y <= -0.7f)
            return kCollidedAbove;
        return kCollidedSides;
    }

    /// One attempt at the whole move; returns the end position and flags, and
    /// the normal of the ground it ended on (zero if none).
    Vec3 attempt(Vec3 start, Vec3 motion, bool step, int& flags, Vec3& ground) const {
        flags = kCollidedNone;
        ground = {};
        Vec3 pos = start;
        Vec3 horizontal{motion.x, 0.0f, motion.z};
        float up = step ? std::max(0.0f, cc_.stepOffset) : 0.0f;
        float rise = std::max(0.0f, motion.y);
        if (up + rise > 0.0f) {
            Vec3 to = pos + Vec3::up() * (up + rise);
            Sweep s = sweep(pos, to);
            pos = s.hit ? pos + Vec3::up() * ((up + rise) * s.fraction) : to;
            if (s.hit && rise > 0.0f)
                flags |= kCollidedAbove;
        }
        float stepLift = std::min(up, pos.y - start.y);
        slide(pos, horizontal, flags);
        float fall = std::max(0.0f, -motion.y);
        // Walking on the ground follows it down steps and slopes within stepOffset.
        float snap = snapping_ ? std::max(0.0f, cc_.stepOffset) : 0.0f;
        float down = stepLift + fall + snap;
        if (down > 0.0f) {
            Sweep s = sweep(pos, pos - Vec3::up() * down);
            if (s.hit) {
                pos.y -= down * s.fraction;
                flags |= kCollidedBelow;
                ground = s.normal;
            } else {
                pos.y -= stepLift + fall;
            }
        }
        return pos;
    }

    bool snapping_ = false;
    float cosSlope() const { return cosSlope_; }

private:
    PhysicsWorld::Impl& impl_;
    ColliderRec& rec_;
    const btConvexShape* shape_;
    const CharacterController& cc_;
    float cosSlope_;
};

}  // namespace

CollisionFlags CharacterController::move(Vec3 motion) {
    ColliderRec* r = physics_ ? static_cast<ColliderRec*>(state_) : nullptr;
    if (!r || !r->object || !r->shape.shape) {
        if (!warnedInactive_) {
            warnedInactive_ = true;
            logLine("CharacterController on '" + object().path() +
                    "' cannot move: it is not live or its capsule is not usable");
        }
        return kCollidedNone;
    }
    if (!(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z))) {
        return kCollidedNone;
    }
    PhysicsWorld::Impl& impl = *physics_->impl_;
    Transform& t = transform();
    // The capsule's centre now (the object may have been placed since the last step).
    ObjectPose pose = poseOf(t);
    r->pose = pose;
    r->poseSig = poseSignature(t);
    Vec3 offset = pose.rotation * r->local.offset;
    Vec3 start = pose.position + offset;

    Mover mover(impl, *r, *this);
    Vec3 begin = mover.recover(start);
    bool walking = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    bool step = walking && grounded_;
    mover.snapping_ = walking && grounded_ && motion.y <= 0.0f;
    int flags = 0;
    Vec3 ground;
    Vec3 end = mover.attempt(begin, motion, step, flags, ground);
    // A step must not lift it onto a slope it could not walk up.
    if (step && end.y > begin.y + 1e-4f && ground.y < mover.cosSlope()) {
        end = mover.attempt(begin, motion, false, flags, ground);
    }

    Vec3 newPosition = end - offset;
    t.setPosition(newPosition);
    r->pose.position = newPosition;
    r->poseSig = poseSignature(t);
    impl.placeOwnObject(*r);
    impl.updateQuery(*r);

    float dt = world().time().deltaTime;
    velocity_ = dt > 0.0f ? (end - start) / dt : Vec3{};
    flags_ = static_cast<CollisionFlags>(flags);
    grounded_ = (flags & kCollidedBelow) != 0;
    return flags_;
}

LocalShape CharacterController::localShape(Vec3 s) const {
    // Upright whatever the object's rotation: radius from the larger horizontal
    // scale, height from the vertical one.
    LocalShape l = capsuleShape(center, radius, height, 1, s);
    l.upright = true;
    return l;
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("center", &Collider::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace sl
