// Trigger and contact callbacks: the pairs in touch after each step, read from
// Bullet's contact manifolds, compared with the step before, and delivered to
// both objects' live components in ascending order of the pairs' serials.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace sl {

// Turns Bullet's contact points into at most one touch per pair of colliders, merges that sorted
// list with the one from the step before, and calls the matching handlers on both objects. The
// pair list must stay sorted by key between steps, because the merge walks both lists once.
// Triggers report enter, stay and exit, while solid contacts report only their start. Removing a
// collider takes its pairs out early and can queue the exits for later delivery.
Object& Contact::otherObject() const {
    return collider->object();
}

// The user index says which record the user pointer holds. For a body, the child index picks the
// collider; without a compound there is just one child, so the index is ignored.
Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kTagCollider)
        return static_cast<ColliderRec*>(o->getUserPointer())->collider;
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    for (ColliderRec* r : b->colliders) {
        if (r->child >= 0 && (r->child == childIndex || !b->compound))
            return r->collider;
    }
    // Without a usable child index the body's first collider stands for it.
    for (ColliderRec* r : b->colliders) {
        if (r->child >= 0)
            return r->collider;
    }
    return nullptr;
}

// A collider on no body that is not a controller counts as standing still.
Vec3 PhysicsWorld::Impl::velocityOf(const Collider& c) const {
    ColliderRec* r = rec(c);
    if (!r)
        return {};
    if (r->body && r->body->body) {
        // Simulated bodies as they came in; kinematic ones as Bullet derived this step.
        return r->body->kinematic ? fromBt(r->body->body->getLinearVelocity())
                                  : r->body->velocityBefore;
    }
    if (r->controller)
        return static_cast<const CharacterController&>(c).velocity();
    return {};
}

std::vector<TouchPair> PhysicsWorld::Impl::gatherPairs() const {
    struct Found {
        TouchPair pair;
        float distance;
    };
    std::vector<Found> found;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const int points = man->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            // Colliders on the same object never report touching each other.
            if (!c0 || !c1 || &c0->object() == &c1->object())
                continue;
            ColliderRec* r0 = rec(*c0);
            ColliderRec* r1 = rec(*c1);
            bool trigger = r0->trigger || r1->trigger;
            float d = pt.getDistance();
            // Bullet also keeps points that are still apart. A trigger needs real contact or
            // overlap, a distance of 0 or less, while solid pairs count up to kContactOffset.
            if (d > (trigger ? 0.0f : kContactOffset))
                continue;
            // Bullet's normal on B points towards A: from c1 to c0.
            Vec3 normal = fromBt(pt.m_normalWorldOnB);
            TouchPair p;
            p.trigger = trigger;
            p.point = (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f;
            // The lower serial becomes a, so a pair has the same key whichever way round Bullet
            // lists it. The normal is flipped along with the swap and so points from b to a in
            // both cases.
            if (c0->serial() < c1->serial()) {
                p.a = c0, p.b = c1, p.normal = normal;
            } else {
                p.a = c1, p.b = c0, p.normal = -normal;
            }
            found.push_back({p, d});
        }
    }
    // One entry per pair: the deepest point.
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return x.pair.key() != y.pair.key() ? x.pair.key() < y.pair.key() : x.distance < y.distance;
    });
    std::vector<TouchPair> out;
    for (const Found& f : found) {
        if (!out.empty() && out.back().key() == f.pair.key())
            continue;
        out.push_back(f.pair);
        out.back().relativeVelocity = velocityOf(*f.pair.a) - velocityOf(*f.pair.b);
    }
    return out;
}

// Both lists are sorted by key. With old keys 1, 3 and new keys 3, 5, the pair 1 has ended, 3
// continues and 5 has started. Events are appended, so exits already in out stay ahead.
void PhysicsWorld::Impl::diffPairs(std::vector<TouchPair> now, std::vector<PendingEvent>& out) {
    std::size_t i = 0, j = 0;
    auto ended = [&](const TouchPair& p) {
        if (p.trigger)
            out.push_back({PhysicsEvent::TriggerExit, p});
    };
    auto started = [&](const TouchPair& p) {
        out.push_back({p.trigger ? PhysicsEvent::TriggerEnter : PhysicsEvent::ContactEnter, p});
    };
    while (i < pairs.size() || j < now.size()) {
        // The end-of-list tests come first, so neither list is read past its end.
        if (j == now.size() || (i < pairs.size() && pairs[i].key() < now[j].key())) {
            ended(pairs[i++]);
        } else if (i == pairs.size() || now[j].key() < pairs[i].key()) {
            started(now[j++]);
        } else {
            if (pairs[i].trigger == now[j].trigger) {
                if (now[j].trigger)
                    out.push_back({PhysicsEvent::TriggerStay, now[j]});
            } else {
                // A collider switched between trigger and solid: a new kind of touch.
                ended(pairs[i]);
                started(now[j]);
            }
            ++i, ++j;
        }
    }
    pairs = std::move(now);
}

// Closes the gaps in place, which keeps the list sorted for diffPairs. As the pair is gone from
// the list, the next step cannot report its end a second time. With owe false, nothing is queued.
void PhysicsWorld::Impl::endPairsWith(const Collider& c, bool owe) {
    auto keep = pairs.begin();
    for (auto& p : pairs) {
        if (p.a == &c || p.b == &c) {
            if (p.trigger && owe)
                pending.push_back({PhysicsEvent::TriggerExit, p});
        } else {
            *keep++ = p;
        }
    }
    pairs.erase(keep, pairs.end());
}

namespace {

// Calls f on every live component of the object, in order; components added
// during the calls wait for the next event.
template <class F>
void toLiveComponents(Object& o, F&& f) {
    // The count is taken before the first call, so added components are left for later, and the
    // size is checked again each round because a call may remove some. An index survives the
    // growth of the list, where an iterator would not.
    const std::size_t n = o.components().size();
    for (std::size_t i = 0; i < n && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->isLive())
            f(*c);
    }
}

}  // namespace

// For each event, the object of the lower serial hears first. Handlers receive the other side's
// collider.
void PhysicsWorld::Impl::deliver(const std::vector<PendingEvent>& events) {
    for (const PendingEvent& e : events) {
        Collider& a = *e.pair.a;
        Collider& b = *e.pair.b;
        switch (e.kind) {
            case PhysicsEvent::TriggerEnter:
                toLiveComponents(a.object(), [&](Component& c) { c.onTriggerEnter(b); });
                toLiveComponents(b.object(), [&](Component& c) { c.onTriggerEnter(a); });
                break;
            case PhysicsEvent::TriggerStay:
                toLiveComponents(a.object(), [&](Component& c) { c.onTriggerStay(b); });
                toLiveComponents(b.object(), [&](Component& c) { c.onTriggerStay(a); });
                break;
            case PhysicsEvent::TriggerExit:
                toLiveComponents(a.object(), [&](Component& c) { c.onTriggerExit(b); });
                toLiveComponents(b.object(), [&](Component& c) { c.onTriggerExit(a); });
                break;
            case PhysicsEvent::ContactEnter: {
                // Each side sees the touch from its own view: the normal points towards the
                // receiver, and the velocity is its own minus the other's. If a moves at 3 and b
                // at -1 along an axis, a gets 4 and b gets -4.
                Contact forA{&b, &a, e.pair.point, e.pair.normal, e.pair.relativeVelocity};
                Contact forB{&a, &b, e.pair.point, -e.pair.normal, -e.pair.relativeVelocity};
                toLiveComponents(a.object(), [&](Component& c) { c.onContactEnter(forA); });
                toLiveComponents(b.object(), [&](Component& c) { c.onContactEnter(forB); });
                break;
            }
        }
    }
}

}  // namespace sl
