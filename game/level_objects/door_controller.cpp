// The door's unlocking and its proximity check.
#include "game/level_objects/door_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/common/event_controller.h"
#include "game/level_objects/peer_components.h"

namespace sl::game {

namespace {

// Runs the door from one polling routine. While HasAcard is false each pass handles the locked
// message; once SetCard has set it, each pass opens or closes the door instead. Both branches ask
// playerNear, and both keep a memory of the last state, IndexDoor for the message and the
// animator's bool for the door, so that events and sound fire on a change and not on every pass.
constexpr const char* kIsopen = "Isopen";
/// The player's targeting component marks the player's collider, on any layer.
constexpr const char* kPlayerMarker = "PlayerEvents";

}  // namespace

void DoorController::describe(TypeBuilder<DoorController>& t) {
    t.field("HasAcard", &DoorController::HasAcard)
        .field("cardType", &DoorController::cardType)
        .field("anim", &DoorController::anim)
        .field("raduis", &DoorController::raduis)
        .field("collider", &DoorController::collider)
        .field("cards", &DoorController::cards)
        .field("IndexDoor", &DoorController::IndexDoor)
        .field("cardIndex", &DoorController::cardIndex)
        .field("audio", &DoorController::audio);
}

void DoorController::onEnable() {
    EventController::hasACard.join(*this, &DoorController::SetCard);
    cardIndex = -1;
    // The first marker of the door's colour wins if there are duplicates. With no match cardIndex
    // stays -1 and the door works without a marker.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].cardType == cardType) {
            cardIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    startRoutine(FindObj());
}

void DoorController::onDisable() {
    EventController::hasACard.leave(*this, &DoorController::SetCard);
}

void DoorController::SetCard(CardType _cardType) {
    if (_cardType != cardType)
        return;
    HasAcard = true;
    showMarker(false);
}

Routine DoorController::FindObj() {
    for (;;) {
        // Tested on every pass, so a card taken between checks opens the door at the next one, up
        // to half a second later.
        if (HasAcard)
            GetObjs();
        else
            GetObjsError();
        co_await WaitSeconds{kCheckInterval};
    }
}

bool DoorController::playerNear() const {
    const auto hits =
        PhysicsWorld::in(world()).overlapSphere(transform().position(), raduis, kAllLayers);
    for (Collider* c : hits) {
        // The marker component must be on the collider's own object; a collider on a child object
        // without it does not count as the player.
        if (componentNamed(c->object(), kPlayerMarker))
            return true;
    }
    return false;
}

void DoorController::GetObjs() {
    Animator* animator = anim.get();
    if (playerNear()) {
        if (Collider* c = collider.get())
            c->setEnabled(false);
        // The bool doubles as the memory of an open door: a player who stays near for six checks
        // hears the sound once. Without an animator the collider still switches, but no sound
        // plays.
        if (animator && !animator->getBool(kIsopen)) {
            animator->setBool(kIsopen, true);
            if (AudioSource* sound = audio.get())
                sound->play();
        }
    } else {
        if (Collider* c = collider.get())
            c->setEnabled(true);
        if (animator && animator->getBool(kIsopen))
            animator->setBool(kIsopen, false);
    }
}

void DoorController::GetObjsError() {
    const bool near = playerNear();
    if (near && IndexDoor == 0) {
        IndexDoor = 1;
        EventController::cardRequired.raise(true);
        showMarker(true);
    } else if (!near && IndexDoor == 1) {
        EventController::cardRequired.raise(false);
        showMarker(false);
        IndexDoor = 0;
    }
}

void DoorController::showMarker(bool shown) {
    // The negative test comes first because -1 cast to an unsigned size would turn into a huge
    // number.
    if (cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= cards.size())
        return;
    if (Object* marker = cards[static_cast<std::size_t>(cardIndex)].ThisCardobj.get())
        marker->setActive(shown);
}

}  // namespace sl::game
