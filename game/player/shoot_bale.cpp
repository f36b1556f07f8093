// Projectile flight and impact.
#include "game/player/shoot_bale.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/player/player_events.h"

namespace sl::game {

// Each physics step flies the projectile in one of three ways: straight on when thrown without a
// target, homing while the target is active, or along the last offset once it is gone. Contacts
// and enemy triggers end the flight through strike or breakOff, and so do arrival and the
// lifetime. SetTarget must come first, as it supplies the thrower, who is told of either outcome
// so that the next attack can start.
void ShootBale::describe(TypeBuilder<ShootBale>& t) {
    t.field("target", &ShootBale::target)
        .field("speed", &ShootBale::speed)
        .field("dire", &ShootBale::dire)
        .field("Explosion", &ShootBale::Explosion)
        .field("groundMask", &ShootBale::groundMask)
        .field("lifetime", &ShootBale::lifetime)
        .field("playerEvents", &ShootBale::playerEvents);
}

void ShootBale::SetTarget(Transform* t, Vec3 /*forward*/, PlayerEvents* thrower) {
    target = t;
    // Remembered apart from the reference, which may become empty later; this tells a lost target
    // from a throw that never had one.
    hadTarget_ = t != nullptr;
    playerEvents = thrower;
    flown_ = 0;
}

bool ShootBale::targetLost() const {
    const Transform* t = target.get();
    return hadTarget_ && !(t && t->object().activeInHierarchy());
}

void ShootBale::onPhysicsStep() {
    const float dt = world().time().deltaTime;
    flown_ += dt;
    // Tested before any movement, so it covers all three kinds of flight.
    if (flown_ > lifetime) {
        breakOff(false);
        showEffect(transform().position(), transform().rotation());
        return;
    }
    if (!hadTarget_) {
        // Never turned, so along its own axes it flies the way the player faces.
        if (const PlayerEvents* thrower = playerEvents.get())
            transform().translate(thrower->transform().forward() * speed * dt, Space::Self);
        return;
    }
    const Transform* t = target.get();
    if (t && t->object().activeInHierarchy()) {
        // Starting from 12, fifty homing steps bring the speed to 13.
        speed += kHomingGain;
        dire = t->position() - transform().position();
        // At speed 12 and a step of 0.02 s it moves 0.24 units, less than this radius, so it does
        // not jump past the target.
        if (dire.length() <= kArrival) {
            // Arrived without touching it: the kill only comes from a contact.
            breakOff(false);
            showEffect(t->position(), t->rotation());
            return;
        }
        transform().translate(dire.normalized() * speed * dt, Space::World);
        transform().lookAt(t->position());
        return;
    }
    // The target died in flight: keep going along the last offset until
    // something stops the projectile.
    if (dire == Vec3::zero()) {
        breakOff(false);
        return;
    }
    transform().translate(dire * speed * dt, Space::Self);
}

void ShootBale::onContactEnter(const Contact& contact) {
    // Contacts can still be reported after an earlier one ended the flight; this prevents a second
    // strike.
    if (!isLive())
        return;
    Object& other = contact.otherObject();
    if (other.compareTag("PLayer"))
        return;
    // targetLost is false for a throw without a target, so these layers do not stop that one
    // either.
    if ((groundMask & layerBit(other.layer())) && !targetLost())
        return;
    if (other.compareTag("Ennemie")) {
        strike(other);
        return;
    }
    breakOff(false);
    showEffect(transform().position(), transform().rotation());
}

void ShootBale::onTriggerEnter(Collider& other) {
    if (isLive() && other.object().compareTag("Ennemie"))
        strike(other.object());
}

void ShootBale::strike(Object& enemy) {
    // KillEvent takes over the end of the attack, so breakOff is told of a kill and does not call
    // AttackEnded.
    if (PlayerEvents* thrower = playerEvents.get())
        thrower->KillEvent(&enemy.transform());
    breakOff(true);
    showEffect(enemy.transform().position(), enemy.transform().rotation());
}

void ShootBale::breakOff(bool killed) {
    if (!killed) {
        if (PlayerEvents* thrower = playerEvents.get())
            thrower->AttackEnded();
    }
    object().setActive(false);
}

void ShootBale::showEffect(Vec3 position, Quat rotation) {
    if (const Object* effect = Explosion.get()) {
        // The effect is an object of its own, so it remains visible after the projectile is
        // switched off.
        Object& copy = world().instantiate(*effect, position, rotation);
        world().destroy(copy, kEffectSeconds);
    }
}

}  // namespace sl::game
