// The pad's trigger, the start of a teleport, browsing and the confirmation.
#include "game/level_objects/teleport_system.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/level_objects/peer_components.h"

namespace sl::game {

namespace {

// Runs a pad from the moment the player's collider meets its trigger until he comes out. The
// trigger only raises teleportCollision with the pad's transform; the teleport itself begins when
// enterTeleport is heard by the enabled pads, and the one whose own transform was passed opens its
// view. Browsing hands the view from pad to pad through showView, and PlayerLeft on the pad in
// view ends it. Blend time is shared through the camera brain: zero while browsing, restored by a
// delayed routine.
constexpr const char* kPlayerTag = "PLayer";
/// The player's movement component: the button is offered only while he can walk.
constexpr const char* kMovement = "PlayerMovement";

}  // namespace

void TeleportSystem::describe(TypeBuilder<TeleportSystem>& t) {
    t.field("TeleportCanvas", &TeleportSystem::TeleportCanvas)
        .field("Open", &TeleportSystem::Open)
        .field("TeleportPos", &TeleportSystem::TeleportPos)
        .field("Left", &TeleportSystem::Left)
        .field("Camera", &TeleportSystem::Camera)
        .field("cameraBrain", &TeleportSystem::cameraBrain)
        .field("nextTeleport", &TeleportSystem::nextTeleport)
        .field("backTeleport", &TeleportSystem::backTeleport)
        .field("Fleshe", &TeleportSystem::Fleshe)
        .field("NextButton", &TeleportSystem::NextButton)
        .field("BackButton", &TeleportSystem::BackButton)
        .handler("NextTeleport", &TeleportSystem::NextTeleport)
        .handler("BackTeleport", &TeleportSystem::BackTeleport)
        .handler("PlayerLeft", &TeleportSystem::PlayerLeft);
}

void TeleportSystem::onEnable() {
    // A brain set in the content is kept; the tag is searched only while the field is empty. If
    // that finds nothing either, setBlend does nothing.
    if (!cameraBrain) {
        if (Object* main = world().findWithTag("MainCamera"))
            cameraBrain = main->getComponent<CameraBrain>();
    }
    EventController::enterTeleport.join(*this, &TeleportSystem::PlayerEnter);
}

void TeleportSystem::onDisable() {
    EventController::enterTeleport.leave(*this, &TeleportSystem::PlayerEnter);
}

void TeleportSystem::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag(kPlayerTag))
        return;
    Component* movement = componentNamed(other.object(), kMovement);
    if (movement && movement->enabled())
        EventController::teleportCollision.raise(true, &transform());
}

// Unlike entry, this does not ask whether the player can walk, so the offer is withdrawn even if
// his movement was switched off while he stood on the pad.
void TeleportSystem::onTriggerExit(Collider& other) {
    if (other.object().compareTag(kPlayerTag))
        EventController::teleportCollision.raise(false, nullptr);
}

void TeleportSystem::setBlend(float seconds) {
    if (CameraBrain* brain = cameraBrain.get())
        brain->defaultBlendTime = seconds;
}

void TeleportSystem::showView() {
    setActiveIfAlive(Camera, true);
    setActiveIfAlive(TeleportCanvas, true);
    setActiveIfAlive(NextButton, static_cast<bool>(nextTeleport));
    setActiveIfAlive(BackButton, static_cast<bool>(backTeleport));
}

void TeleportSystem::PlayerEnter(Transform* t) {
    setBlend(kBrowseBlend);
    // The listening pads get the same transform, so its address picks out the one pad that opens.
    // The blend time and the arrival effect are handled outside this test, which lets a pad he
    // came out of earlier drop its effect too.
    if (t == &transform()) {
        setActiveIfAlive(Fleshe, false);
        setActiveIfAlive(Open, true);
        showView();
    }
    setActiveIfAlive(Left, false);
}

void TeleportSystem::NextTeleport() {
    browseTo(nextTeleport.get());
}

void TeleportSystem::BackTeleport() {
    browseTo(backTeleport.get());
}

void TeleportSystem::browseTo(TeleportSystem* pad) {
    // No link (its button is hidden) or a link to itself: stay on this view
    // rather than switch the only interface off.
    if (!pad || pad == this)
        return;
    // Set before the cameras change over, so that the view cuts instead of gliding between pads.
    setBlend(kBrowseBlend);
    setActiveIfAlive(Camera, false);
    pad->showView();
    setActiveIfAlive(TeleportCanvas, false);
}

void TeleportSystem::PlayerLeft() {
    // The routine waits 0.2 s before it sets the 2 s walking blend. This pad's camera goes off
    // below while the blend time is still 0, so the view cuts back to the player; restoring the
    // blend at once would turn that cut into a slow glide.
    startRoutine(BlendBack());
    // Without an authored exit the player comes out on the pad itself.
    Transform* exit = TeleportPos ? TeleportPos.get() : &transform();
    EventController::leftTeleport.raise(&transform(), exit);
    setActiveIfAlive(TeleportCanvas, false);
    setActiveIfAlive(Left, true);
    setActiveIfAlive(Open, false);
    setActiveIfAlive(Camera, false);
}

Routine TeleportSystem::BlendBack() {
    co_await WaitSeconds{kBlendBackDelay};
    setBlend(kWalkBlend);
}

}  // namespace sl::game
