// The first-kill tutorial.
#include "game/ui_effects/canvas_message_controller.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"

namespace sl::game {

// Freezes the game under a message at the first lock on an enemy and releases it once the player
// answers. `OnCanKill` only records the lock; `onUpdate` shows the panel, stops time, keeps the
// words matched to the input device and waits for the tap or key. It therefore relies on updates
// still running at time scale 0. `isFirstKill` ends the tutorial for good, even if the component
// is enabled again.
void CanvasMessageController::describe(TypeBuilder<CanvasMessageController>& t) {
    t.field("MessagePanel", &CanvasMessageController::MessagePanel)
        .field("GreatJob", &CanvasMessageController::GreatJob)
        .field("MessageText", &CanvasMessageController::MessageText)
        .field("pointerWords", &CanvasMessageController::pointerWords)
        .field("keyboardWords", &CanvasMessageController::keyboardWords)
        .field("gamepadWords", &CanvasMessageController::gamepadWords);
}

CanvasMessageController::Device CanvasMessageController::deviceInUse(const InputSystem& input) {
    const InputState& s = input.state();
    // A stick held over makes no new press, so its position is tested directly and outranks any
    // press.
    if (s.gamepad.connected && input.gamepadAxes() != Vec2{})
        return Device::gamepad;
    int64_t key = -1, pad = -1;
    for (const ButtonEdges& k : s.keys)
        key = std::max(key, k.pressedFrame);
    // Presses left from a controller since unplugged are not counted.
    if (s.gamepad.connected) {
        for (const ButtonEdges& b : s.gamepad.buttons)
            pad = std::max(pad, b.pressedFrame);
    }
    const int64_t pointer = s.pointer.button.pressedFrame;
    // Ties go to the pointer, then to the keyboard. With the pointer at frame 120 and both a key
    // and a pad button at 150, the answer is the keyboard.
    if (pad > pointer && pad > key)
        return Device::gamepad;
    if (key > pointer)
        return Device::keyboard;
    return Device::pointer;
}

void CanvasMessageController::onEnable() {
    locked_ = false;
    EventController::canKill.join(*this, &CanvasMessageController::OnCanKill);
}

void CanvasMessageController::onDisable() {
    EventController::canKill.leave(*this, &CanvasMessageController::OnCanKill);
}

// A null target neither sets nor clears the lock, so losing the enemy before the next update still
// brings up the message.
void CanvasMessageController::OnCanKill(Transform* target, float /*reach*/) {
    if (target)
        locked_ = true;
}

void CanvasMessageController::showWords(const InputSystem& input) {
    Text* text = MessageText.get();
    if (!text)
        return;
    switch (deviceInUse(input)) {
        case Device::pointer:
            text->text = pointerWords;
            break;
        case Device::keyboard:
            text->text = keyboardWords;
            break;
        case Device::gamepad:
            text->text = gamepadWords;
            break;
    }
}

void CanvasMessageController::onUpdate() {
    if (isFirstKill)
        return;
    const Object* panel = MessagePanel.get();
    // A key pressed in the frame the message comes up was meant for the game,
    // not for a message the player could not see yet.
    const bool wasShowing = panel && panel->activeSelf();
    if (locked_) {
        setActiveIfAlive(MessagePanel, true);
        // `locked_` stays set, so time is stopped again on each update until the message is
        // dismissed, even if something else restarted it.
        world().setTimeScale(0);
    }
    const InputSystem* input = world().system<InputSystem>();
    if (!input || !panel || !panel->activeSelf())
        return;
    // Runs on every update while the panel is up, so the words change if the player picks up
    // another device.
    showWords(*input);
    const bool tapped = input->pointerReleasedThisFrame();
    const bool pressed = wasShowing && (input->actionPressedThisFrame("kill") ||
                                        input->keyPressedThisFrame(Key::Enter));
    if (tapped || pressed) {
        world().setTimeScale(1);
        setActiveIfAlive(MessagePanel, false);
        setActiveIfAlive(GreatJob, true);
        // Without this the lock, still set, would bring the panel back and stop time again on the
        // next update.
        isFirstKill = true;
    }
}

}  // namespace sl::game
