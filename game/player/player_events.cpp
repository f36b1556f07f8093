// Targeting, attacks, kills, the default weapon and hazard deaths.
#include "game/player/player_events.h"

#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/catalogue/skins.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/player/kill_hit_effect.h"
#include "game/player/player_movement.h"
#include "game/player/weopen_table.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Runs the player's combat in the late step: it follows changes of the shared weapon kind, tries
// to keep the current lock, and searches for an enemy only when no lock holds. Kill raises
// isStartKilling and fires the animation trigger; until the flag is lowered, further calls do
// nothing. KillEvent then starts a delayed removal that lowers it, while AttackEnded, a lock lost
// to distance or a new enable lower it without one. The handlers joined in onEnable feed the same
// state, and levelWon gates attacks and hazard deaths alike.
void PlayerEvents::describe(TypeBuilder<PlayerEvents>& t) {
    t.field("range", &PlayerEvents::range)
        .field("target", &PlayerEvents::target)
        .field("targetMask", &PlayerEvents::targetMask)
        .field("anim", &PlayerEvents::anim)
        .field("AutoFocuse", &PlayerEvents::AutoFocuse)
        .field("vibration", &PlayerEvents::vibration)
        .field("isBonuceLevel", &PlayerEvents::isBonuceLevel)
        .field("BloodObj", &PlayerEvents::BloodObj)
        .field("weopen", &PlayerEvents::weopen)
        .field("RangeWeopen", &PlayerEvents::RangeWeopen)
        .field("obstacleMask", &PlayerEvents::obstacleMask)
        .field("playerMovement", &PlayerEvents::playerMovement)
        .field("canSendEvent", &PlayerEvents::canSendEvent)
        .field("r", &PlayerEvents::r)
        .field("isStartKilling", &PlayerEvents::isStartKilling)
        .field("LazerParticle", &PlayerEvents::LazerParticle);
}

void PlayerEvents::onEnable() {
    EventController::setPlayer.raise(&transform());
    EventController::isBonuceLevel.join(*this, &PlayerEvents::VerifeLevel);
    EventController::startKillEvent.join(*this, &PlayerEvents::Kill);
    EventController::sendSettingData.join(*this, &PlayerEvents::GetSettingData);
    EventController::deathWithLaser.join(*this, &PlayerEvents::DeathWithLaser);
    EventController::deathWithSpike.join(*this, &PlayerEvents::DeathWithSpike);
    EventController::gameWin.join(*this, &PlayerEvents::GameWin);
    EventController::ennemieDown.join(*this, &PlayerEvents::EnnemieDown);
    target.reset();
    // Switching the player off stops a pending removal with the routines: the
    // attack it would have ended must not lock the next ones.
    isStartKilling = false;
    startRoutine(VerifWeopen());
}

// Leaves each event joined in onEnable, so a later enable does not register the handlers twice.
// Stopping the routines also drops a pending removal, target clearing or spike loss.
void PlayerEvents::onDisable() {
    EventController::isBonuceLevel.leave(*this, &PlayerEvents::VerifeLevel);
    EventController::startKillEvent.leave(*this, &PlayerEvents::Kill);
    EventController::sendSettingData.leave(*this, &PlayerEvents::GetSettingData);
    EventController::deathWithLaser.leave(*this, &PlayerEvents::DeathWithLaser);
    EventController::deathWithSpike.leave(*this, &PlayerEvents::DeathWithSpike);
    EventController::gameWin.leave(*this, &PlayerEvents::GameWin);
    EventController::ennemieDown.leave(*this, &PlayerEvents::EnnemieDown);
    stopAllRoutines();
}

// --- Weapon ---

void PlayerEvents::setReach(WeopenType kind) {
    // Both get the same reach: range sizes the search sphere, RangeWeopen limits the distance to
    // the enemy's position in search and holdLock.
    range = RangeWeopen = weopenStats(kind).reach;
}

void PlayerEvents::equipDefaultWeopen() {
    Skin* knife = nullptr;
    if (Singleton* profile = Singleton::_instance.get()) {
        if (Skins* skins = profile->skins.get()) {
            // Iterates by reference because knife keeps the entry's address; the state change
            // below must land in the catalogue and not in a loop copy.
            for (Skin& s : skins->allSkins) {
                if (s.name == kDefaultWeopen) {
                    knife = &s;
                    break;
                }
            }
        }
        if (knife) {
            knife->state = SkinState::useIt;
            profile->save();
        }
    }
    // Set even when the profile or the catalogue entry is missing, and before useSkin is raised,
    // so its listeners already find the knife as the shared kind.
    weopenType = WeopenType::Knife;
    if (knife)
        EventController::useSkin.raise(knife);
}

Routine PlayerEvents::VerifWeopen() {
    co_await WaitSeconds{0.3f};
    // While weopenType and weopen are both none the late step sees no change, so this check is
    // what equips a first weapon.
    if (weopenType == WeopenType::none) {
        equipDefaultWeopen();
        range = RangeWeopen = 3;
    }
}

// --- Each frame ---

void PlayerEvents::onLateUpdate() {
    // The kind is shared and can be written elsewhere, so a change is noticed by comparing it with
    // the copy kept in weopen.
    if (weopenType != weopen) {
        setReach(weopenType);
        if (weopenType == WeopenType::none)
            equipDefaultWeopen();
        weopen = weopenType;
    }
    const PlayerMovement* movement = playerMovement.get();
    // PlayerMovement disables itself on a loss, so this test ends targeting then too. The weapon
    // check above still runs.
    if (!movement || !movement->enabled())
        return;
    if (levelWon())
        return;
    if (holdLock())
        return;
    search();
}

bool PlayerEvents::holdLock() {
    Transform* locked = target.get();
    // Returning here leaves the old target in place; the search that follows in the same frame
    // replaces or clears it.
    if (!locked || !AutoFocuse || !locked->object().activeInHierarchy())
        return false;
    // canSendEvent keeps the announcement from repeating every frame. PlayerMovement listens to it
    // and stops turning the player with the stick.
    if (!canSendEvent) {
        EventController::canKill.raise(locked, RangeWeopen);
        canSendEvent = true;
    }
    canKill = true;
    // Called every frame of the lock; isStartKilling reduces that to one attack at a time.
    Kill();
    LookTotarget(0.8f);
    // Kill may have ended the lock (an enemy switched off by a listener).
    locked = target.get();
    // With a reach of 3, an enemy at 2.9 keeps the lock. At 3.1 the lock is withdrawn with a null
    // canKill, the attack flag drops and the search runs in the same frame.
    if (locked && distance(transform().position(), locked->position()) <= RangeWeopen)
        return true;
    EventController::canKill.raise(nullptr, 0);
    canSendEvent = false;
    target.reset();
    isStartKilling = false;
    return false;
}

void PlayerEvents::search() {
    r = range;
    const PhysicsWorld* physics = world().system<PhysicsWorld>();
    std::vector<Collider*> found;
    if (physics)
        physics->overlapSphere(transform().position(), r, targetMask, found);
    // Nothing near: the target goes too, or with auto-focus off the kill
    // button would still reach an enemy that walked away or behind a wall.
    if (found.empty()) {
        target.reset();
        return;
    }
    // Only the first collider of the query is examined; if it fails a test below, the target is
    // cleared.
    Object& candidate = found.front()->object();
    const Vec3 here = transform().position();
    const Vec3 offset = candidate.transform().position() - here;
    const float dist = offset.length();
    // Short weapons skip the wall test. The dist check avoids dividing by zero, the ray ends at
    // the enemy so walls behind it do not count, and physics cannot be null here because found
    // would be empty.
    if (RangeWeopen > kLineOfSightReach && dist > 0 &&
        physics->raycast(here, offset / dist, dist, obstacleMask)) {
        target.reset();
        return;
    }
    // The sphere reports colliders it touches, but reach is measured to the position: with a reach
    // of 3, an enemy at 3.3 whose collider extends 0.5 toward the player is found and still
    // refused.
    if (dist <= RangeWeopen)
        target = &candidate.transform();
    else
        target.reset();
}

// --- Attacks ---

bool PlayerEvents::levelWon() const {
    return isWin_ || Singleton::levelWon();
}

void PlayerEvents::Kill() {
    // Reached from holdLock and from startKillEvent, so the guard sits here and covers both.
    if (isStartKilling || levelWon())
        return;
    if (Animator* a = anim.get())
        a->setTrigger(weopenStats(weopenType).trigger);
    // The disc starts clearing its target as the attack begins; the other weapons do so only from
    // KillEvent.
    if (weopenType == WeopenType::Disc)
        startRoutine(SlowTime());
    isStartKilling = true;
}

void PlayerEvents::LookTotarget(float f) {
    const Transform* t = target.get();
    if (!t)
        return;
    const Vec3 offset = t->position() - transform().position();
    // An enemy straight above, below or at the same point gives no heading to turn to.
    if (offset.x == 0 && offset.z == 0)
        return;
    const Quat blended = lerp(transform().rotation(), Quat::lookRotation(offset), f);
    // Keeping only the yaw stops a height difference from tilting the player.
    transform().setRotation(Quat::euler(0, blended.eulerAngles().y, 0));
}

void PlayerEvents::KillEvent(Transform* t) {
    // A victim passed in becomes the target, so the final LookTotarget faces the enemy really
    // struck.
    if (t)
        target = t;
    else
        t = target.get();
    if (!t || levelWon()) {
        // An attack that found nobody is over.
        isStartKilling = false;
        return;
    }
    // The blow shows and sounds now; the victim goes 0.1 s later.
    if (KillHitEffect* effect = getComponent<KillHitEffect>())
        effect->Hit(*t);
    startRoutine(DesactivateEnnemy(Ref<Object>(&t->object()), 0.1f));
    startRoutine(SlowTime());
    LookTotarget(1);
}

bool PlayerEvents::attackRunning() const {
    const PlayerMovement* movement = playerMovement.get();
    return isStartKilling || (movement && !movement->enabled());
}

void PlayerEvents::AttackEnded() {
    // The target stays, so an auto-focus lock can attack again on the next late step.
    isStartKilling = false;
}

Routine PlayerEvents::DesactivateEnnemy(Ref<Object> obj, float t) {
    co_await WaitSeconds{t > 0.1f ? 0.3f : 0.1f};
    co_await WaitSeconds{t - 0.1f};
    // A victim already switched off (struck twice) gets no second corpse.
    if (Object* o = obj.get(); o && o->activeInHierarchy()) {
        const Color* colour = nullptr;
        const EnnemiePatrol* patrol = o->getComponent<EnnemiePatrol>();
        const EnnemeieBonuse* bonus = o->getComponent<EnnemeieBonuse>();
        // In a bonus level the bonus colour wins, otherwise the patrol colour, with the bonus
        // colour as fallback. A victim with neither component is switched off without a death
        // effect.
        if (isBonuceLevel && bonus)
            colour = &bonus->MaterialColor;
        else if (patrol)
            colour = &patrol->MaterialColor;
        else if (bonus)
            colour = &bonus->MaterialColor;
        if (colour) {
            if (EnnemieDeathController* deaths = EnnemieDeathController::_instance.get())
                deaths->ActivateEnnemie(*colour, &o->transform());
        }
        o->setActive(false);
    }
    // Lowered even if the victim vanished during the wait; otherwise the player could not attack
    // again.
    isStartKilling = false;
}

// Game speed is not changed here; after the wait the lock is dropped so that search can choose
// anew.
Routine PlayerEvents::SlowTime() {
    logLine("hey hey");
    co_await WaitSeconds{0.5f};
    target.reset();
}

// --- Events ---

void PlayerEvents::VerifeLevel(bool b) {
    isBonuceLevel = b;
}

void PlayerEvents::GetSettingData(float /*speed*/, float /*ennemydetect*/, bool autofocuse,
                                  bool vib) {
    AutoFocuse = autofocuse;
    vibration = vib;
}

void PlayerEvents::DeathWithLaser() {
    if (levelWon())
        return;
    if (Object* effect = LazerParticle.get())
        effect->setActive(true);
    EventController::gameLoose.raise();
}

void PlayerEvents::DeathWithSpike() {
    if (levelWon())
        return;
    if (Object* effect = BloodObj.get())
        effect->setActive(true);
    startRoutine(BloodThenLoss());
}

Routine PlayerEvents::BloodThenLoss() {
    co_await WaitSeconds{0.1f};
    // Checked again because the level may have been won during the 0.1 s wait.
    if (!levelWon())
        EventController::gameLoose.raise();
}

void PlayerEvents::GameWin() {
    isWin_ = true;
    transform().setRotation(Quat::euler(0, 180, 0));
}

void PlayerEvents::EnnemieDown(EnnemiePatrol* /*obj*/) {
    // Clears the target whichever enemy went down; a later search picks the next one.
    target.reset();
}

}  // namespace sl::game
