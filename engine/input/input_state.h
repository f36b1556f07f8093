// What the player's devices are doing: the primary pointer, the keys and one
// game controller, with the frame in which each button last went down and up
// so that "pressed this frame" needs no clearing pass. The window backend
// writes it between frames (through the input system); headless runs leave it
// empty except for what automation puts in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/input/key.h"
#include "engine/math/vec2.h"

namespace sl {

/// A two-state control with the frames of its last changes.
struct ButtonEdges {
    bool held = false;
    int64_t pressedFrame = -1;
    int64_t releasedFrame = -1;

    /// Records a change that belongs to frame `frame`; repeats are ignored.
    void set(bool down, int64_t frame) {
        if (down == held)
            return;
        held = down;
        (down ? pressedFrame : releasedFrame) = frame;
    }
    bool pressedIn(int64_t frame) const { return pressedFrame == frame; }
    bool releasedIn(int64_t frame) const { return releasedFrame == frame; }
};

struct PointerInput {
    /// Last known position, screen pixels, y up.
    Vec2 position;
    ButtonEdges button;
};

struct GamepadInput {
    bool connected = false;
    /// Each axis in [-1, 1], y up.
    Vec2 leftStick;
    Vec2 rightStick;
    std::array<ButtonEdges, kGamepadButtonCount> buttons{};

    const ButtonEdges& button(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
};

struct InputState {
    PointerInput pointer;
    std::array<ButtonEdges, kKeyCount> keys{};
    GamepadInput gamepad;
    /// Automation's stick hold, obeyed by every joystick until released.
    std::optional<Vec2> heldStick;

    const ButtonEdges& key(Key k) const { return keys[static_cast<size_t>(k)]; }
};

}  // namespace sl
