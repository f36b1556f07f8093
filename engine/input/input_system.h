// The input system: owns the input state, takes the backend's key and
// controller events, records the primary pointer from every pointer event the
// interface system routes (real or automated), and answers per-frame queries.
//
// Events arriving between frames belong to the next frame: "pressed this
// frame" is true during exactly that frame, then false again, with no pass
// that clears it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/world_system.h"
#include "engine/input/input_state.h"
#include "engine/input/key.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_system.h"

namespace sl {

class World;

class InputSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Input; }
    /// Observes `ui`'s pointer events when given; `ui` must outlive this
    /// system (ensureInputSystem adds the interface system first).
    InputSystem(World& world, UiSystem* ui);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    const InputState& state() const { return state_; }

    // --- Writers: the backend between frames ---
    void keyEvent(Key key, bool down);
    /// Releases every key and controller button (focus lost).
    void releaseAll();
    /// Sees every change of a key, from the backend or automation, after it
    /// is recorded (a recording of the run writes them down). Empty: none.
    std::function<void(Key key, bool down)> keyObserver;
    void setGamepadConnected(bool connected);
    /// Stick axes in [-1, 1], y up; values outside are clamped, non-numbers read 0.
    void setGamepadSticks(Vec2 left, Vec2 right);
    void gamepadButtonEvent(GamepadButton button, bool down);
    /// Records the primary pointer (the interface system's observer calls
    /// this; other pointers are ignored).
    void pointerEvent(PointerPhase phase, int pointerId, Vec2 position);

    // --- Readers: during a frame ---
    bool pointerHeld() const { return state_.pointer.button.held; }
    bool pointerPressedThisFrame() const;
    bool pointerReleasedThisFrame() const;
    Vec2 pointerPosition() const { return state_.pointer.position; }
    bool keyHeld(Key key) const { return state_.key(key).held; }
    bool keyPressedThisFrame(Key key) const;
    bool keyReleasedThisFrame(Key key) const;
    bool gamepadButtonHeld(GamepadButton b) const;
    bool gamepadButtonPressedThisFrame(GamepadButton b) const;

    /// WASD and the arrow keys as axes; a diagonal is scaled to length 1.
    Vec2 keyboardAxes() const;
    /// The controller's left stick past the dead zone, else its d-pad, within
    /// the unit circle; zero without a controller.
    Vec2 gamepadAxes() const;
    /// Stick travel below which the left stick reads zero.
    float gamepadDeadZone = 0.15f;

    // --- Named actions (input_actions.cpp) ---
    /// "kill": Space or the controller's A; "pause": Escape or the controller's
    /// Start. An unknown name is never held or pressed.
    bool actionHeld(std::string_view action) const;
    bool actionPressedThisFrame(std::string_view action) const;
    /// Asked by the window when the player presses Escape (or Start): returns
    /// true when the game took it (a level opens its pause menu); otherwise,
    /// or when empty, the window quits (the start screen). A component that
    /// sets it clears it again when disabled.
    std::function<bool()> backHandler;

    // --- Automation ---
    /// Holds every joystick at `axes` (each clamped to [-1, 1]) until released
    /// or changed; survives scene loads.
    void holdStick(Vec2 axes);
    void releaseStick() { state_.heldStick.reset(); }

private:
    /// The frame an event arriving now belongs to.
    int64_t eventFrame() const;
    int64_t currentFrame() const;

    World& world_;
    UiSystem* ui_;
    int observer_ = 0;
    InputState state_;
};

/// The world's input system (and interface system), added on first use.
InputSystem& ensureInputSystem(World& world);

}  // namespace sl
