// The kill and teleport buttons.
#include "game/player/movement_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/player/player_events.h"

namespace sl::game {

// Turns button presses into events and switches the buttons by the events it hears. Pad
// announcements set the remembered pad and the teleport button's visibility, and pressing that
// button raises the event with that pad. A win or a loss hides both buttons and sets `ended_`,
// which later pad announcements are checked against. Listeners are joined on enable and left on
// disable, so the two lists must match.
void MovementController::describe(TypeBuilder<MovementController>& t) {
    t.field("KillButton", &MovementController::KillButton)
        .field("TeleportButton", &MovementController::TeleportButton)
        .field("playerEvents", &MovementController::playerEvents)
        .field("Teleport", &MovementController::Teleport)
        .handler("OnClickKillEvent", &MovementController::OnClickKillEvent)
        .handler("EnterToTeleport", &MovementController::EnterToTeleport);
}

void MovementController::onEnable() {
    EventController::teleportCollision.join(*this, &MovementController::EnableTeleportButton);
    EventController::gameWin.join(*this, &MovementController::GameEnded);
    EventController::gameLoose.join(*this, &MovementController::GameEnded);
}

void MovementController::onDisable() {
    EventController::teleportCollision.leave(*this, &MovementController::EnableTeleportButton);
    EventController::gameWin.leave(*this, &MovementController::GameEnded);
    EventController::gameLoose.leave(*this, &MovementController::GameEnded);
}

void MovementController::GameEnded() {
    // `ended_` keeps a pad announced after the end from bringing the teleport button back.
    ended_ = true;
    if (Button* button = KillButton.get())
        button->object().setActive(false);
    if (Object* button = TeleportButton.get())
        button->setActive(false);
}

void MovementController::onUpdate() {
    // Space or the controller's A press the kill button as a finger would:
    // not while it is greyed out.
    const InputSystem* input = world().system<InputSystem>();
    if (!input || !input->actionPressedThisFrame("kill"))
        return;
    // Invokes the button's own click event, so a key press runs whatever a tap would, cool-down
    // included. A hidden or non-interactable button ignores the key.
    if (Button* button = KillButton.get(); button && button->isLive() && button->isInteractable())
        button->onClick.invoke();
}

void MovementController::OnClickKillEvent() {
    EventController::startKillEvent.raise();
    // The event goes out first for every weapon; only the disc then blocks the button for
    // `kDiscCoolDown`.
    if (SharedFlags::weopenType == WeopenType::Disc)
        startRoutine(CoolDown());
}

Routine MovementController::CoolDown() {
    if (Button* button = KillButton.get())
        button->interactable = false;
    co_await WaitSeconds{kDiscCoolDown};
    // The button is fetched again after the wait, as it may have gone in the meantime.
    if (Button* button = KillButton.get())
        button->interactable = true;
}

void MovementController::EnableTeleportButton(bool b, Transform* t) {
    // The pad is stored even when the button stays hidden, so `Teleport` follows the last
    // announcement whatever `b` says.
    if (Object* button = TeleportButton.get())
        button->setActive(b && !ended_);
    Teleport = t;
}

void MovementController::EnterToTeleport() {
    // Switching the player off mid-attack would cut the attack animation before
    // it gives walking back (and before a thrown disc returns to the hand).
    if (const PlayerEvents* events = playerEvents.get(); events && events->attackRunning())
        return;
    // Raised with the remembered pad, which may be null if none was announced. The button is
    // hidden afterwards and returns with the next announcement that has `b` true, provided the
    // level has not ended.
    EventController::enterTeleport.raise(Teleport.get());
    if (Object* button = TeleportButton.get())
        button->setActive(false);
}

}  // namespace sl::game
