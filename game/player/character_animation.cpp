// Attack handlers, throws and shots, hands and footsteps of the player model.
#include "game/player/character_animation.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/player/player_events.h"
#include "game/player/player_movement.h"
#include "game/player/shoot_bale.h"

namespace sl::game {

// Turns the calls made by the model's clips into kills, projectiles and changes of walking. Melee
// handlers switch PlayerMovement off and pass the kill to PlayerEvents in the same call; within
// this class only EnableMvt switches it on again. DiscKill and the two shots go through launch, or
// call AttackEnded when there is nothing to launch, so that the attack does not stay open. Apart
// from the clips, the late step follows the shared weapon kind and levels the model's rotation.
void CharacterAnimation::describe(TypeBuilder<CharacterAnimation>& t) {
    t.field("Hands", &CharacterAnimation::Hands)
        .field("playerEvents", &CharacterAnimation::playerEvents)
        .field("audio", &CharacterAnimation::audio)
        .field("DiscObject", &CharacterAnimation::DiscObject)
        .field("Disc1", &CharacterAnimation::Disc1)
        .field("Disc2", &CharacterAnimation::Disc2)
        .field("Disc3", &CharacterAnimation::Disc3)
        .field("Spear", &CharacterAnimation::Spear)
        .field("Shield_CaptainAmerica", &CharacterAnimation::Shield_CaptainAmerica)
        .field("playerMvt", &CharacterAnimation::playerMvt)
        .field("IronmanBullet", &CharacterAnimation::IronmanBullet)
        .field("GogoBullet", &CharacterAnimation::GogoBullet)
        .field("weopenType", &CharacterAnimation::weopenType)
        .field("IronmanShootPos", &CharacterAnimation::IronmanShootPos)
        .field("GogoShootPos", &CharacterAnimation::GogoShootPos)
        .handler("Killevent", &CharacterAnimation::Killevent)
        .handler("KnifeKill", &CharacterAnimation::KnifeKill)
        .handler("BucherShoot", &CharacterAnimation::BucherShoot)
        .handler("DiscKill", &CharacterAnimation::DiscKill)
        .handler("IronManshoot", &CharacterAnimation::IronManshoot)
        .handler("GogoShoot", &CharacterAnimation::GogoShoot)
        .handler("EnableMvt", &CharacterAnimation::EnableMvt)
        .handler("DisableMvt", &CharacterAnimation::DisableMvt)
        .handler("ActivateHands", &CharacterAnimation::ActivateHands)
        .handler("DisableHands", &CharacterAnimation::DisableHands)
        .handler("WalkSound", &CharacterAnimation::WalkSound);
}

void CharacterAnimation::onEnable() {
    EventController::gameWin.join(*this, &CharacterAnimation::GameWin);
    // Switched off while the disc was in flight: the routine that brings it
    // back to the hand was stopped with the object.
    if (rearming_) {
        // The flag tells a hand hidden by a throw from one hidden for another reason, which is
        // left as it is.
        rearming_ = false;
        if (Object* hand = DiscObject.get())
            hand->setActive(true);
    }
}

void CharacterAnimation::onDisable() {
    EventController::gameWin.leave(*this, &CharacterAnimation::GameWin);
}

void CharacterAnimation::onLateUpdate() {
    applyHandsRule();
    transform().setLocalRotation(Quat::identity());
}

// Acts only when the shared kind differs from the one last seen. A change from none to a weapon
// shows the hands; a change back to none is recorded but does not hide them.
void CharacterAnimation::applyHandsRule() {
    if (SharedFlags::weopenType == weopenType)
        return;
    weopenType = SharedFlags::weopenType;
    if (weopenType != WeopenType::none)
        ActivateHands();
}

// --- Melee ---

void CharacterAnimation::meleeKill() {
    // Walking stops even when playerEvents is unset and no kill can be passed on, so the clip
    // still has to reach its EnableMvt.
    DisableMvt();
    if (PlayerEvents* events = playerEvents.get())
        events->KillEvent(nullptr);
}

void CharacterAnimation::Killevent() {
    DisableMvt();
    // Unlike the weapon kills, this one has to show the hands itself: with no weapon equipped,
    // applyHandsRule does not.
    ActivateHands();
    if (PlayerEvents* events = playerEvents.get())
        events->KillEvent(nullptr);
}

void CharacterAnimation::KnifeKill() {
    meleeKill();
}

void CharacterAnimation::BucherShoot() {
    meleeKill();
}

// --- Throws and shots ---

Object* CharacterAnimation::throwTemplate(std::string_view model) const {
    // Paired with kNames by position: "Spear" is entry 3 there and &Spear is entry 3 here. A new
    // model goes into both lists at the same place, and its name must match the held child's
    // exactly.
    const Ref<Object>* byName[] = {&Disc1, &Disc2, &Disc3, &Spear, &Shield_CaptainAmerica};
    static constexpr std::string_view kNames[] = {"Disc1", "Disc2", "Disc3", "Spear",
                                                  "Shield_CaptainAmerica"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == model)
            return byName[i]->get();
    }
    return nullptr;
}

void CharacterAnimation::DiscKill() {
    Object* hand = DiscObject.get();
    const Object* held = nullptr;
    if (hand) {
        // There is no early exit, so if several children are active the last one counts.
        // activeInHierarchy also needs the hand itself to be active: a second throw within the 0.3
        // s in which the hand is hidden finds no child and ends the attack instead of launching
        // again.
        for (const auto& child : hand->children()) {
            if (child->activeInHierarchy())
                held = child.get();
        }
    }
    const Object* projectile = held ? throwTemplate(held->name()) : nullptr;
    if (!projectile) {
        // Nothing in the hand to throw: the attack ends here.
        if (PlayerEvents* events = playerEvents.get())
            events->AttackEnded();
        return;
    }
    const Vec3 at = hand->transform().position();
    hand->setActive(false);
    // Set as the hand goes dark, so that if the object is switched off before Rearm finishes,
    // onEnable knows it must show the hand again.
    rearming_ = true;
    startRoutine(Rearm());
    launch(*projectile, at);
}

Routine CharacterAnimation::Rearm() {
    co_await WaitSeconds{kRearm};
    rearming_ = false;
    if (Object* hand = DiscObject.get())
        hand->setActive(true);
}

void CharacterAnimation::IronManshoot() {
    shoot(IronmanBullet, IronmanShootPos);
}

void CharacterAnimation::GogoShoot() {
    shoot(GogoBullet, GogoShootPos);
}

void CharacterAnimation::shoot(const Ref<Object>& bullet, const Ref<Transform>& muzzle) {
    const Object* projectile = bullet.get();
    const Transform* from = muzzle.get();
    // A missing muzzle counts the same as a missing bullet: either way no projectile will fly, so
    // the attack is closed here.
    if (!projectile || !from) {
        if (PlayerEvents* events = playerEvents.get())
            events->AttackEnded();
        return;
    }
    launch(*projectile, from->position());
}

// The copy starts with no rotation, whatever way the model faces; the direction reaches it through
// SetTarget. A template without a ShootBale is still placed in the world but gets neither target
// nor direction.
void CharacterAnimation::launch(const Object& projectile, Vec3 at) {
    Object& copy = world().instantiate(projectile, at, Quat::identity());
    PlayerEvents* events = playerEvents.get();
    // The target may be null, when there is no PlayerEvents or it has none at present. The model's
    // forward direction is passed in either case.
    if (ShootBale* bale = copy.getComponent<ShootBale>())
        bale->SetTarget(events ? events->target.get() : nullptr, transform().forward(), events);
}

// --- Walking and hands ---

void CharacterAnimation::EnableMvt() {
    if (PlayerMovement* movement = playerMvt.get())
        movement->setEnabled(true);
}

void CharacterAnimation::DisableMvt() {
    if (PlayerMovement* movement = playerMvt.get())
        movement->setEnabled(false);
}

void CharacterAnimation::ActivateHands() {
    if (Object* hands = Hands.get())
        hands->setActive(true);
}

void CharacterAnimation::DisableHands() {}

void CharacterAnimation::WalkSound() {
    if (AudioSource* source = audio.get(); source && source->enabled())
        source->play();
}

void CharacterAnimation::GameWin() {
    if (AudioSource* source = audio.get()) {
        source->stop();
        // Stopping is not enough, because the next footstep frame would call play again. WalkSound
        // checks this switch and stays silent once it is off.
        source->setEnabled(false);
        applyHandsRule();
    }
}

}  // namespace sl::game
