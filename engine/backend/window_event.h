// An input or window event from the desktop window, already in the engine's
// terms (keys, controller buttons, pointer ids) but still in window
// coordinates: points from the top-left corner, y down.
#pragma once

#include <optional>

#include "engine/input/key.h"
#include "engine/math/vec2.h"

namespace sl {

struct WindowEvent {
    enum class Kind {
        Quit,
        /// The window's size changed (position: size in points; value/aux:
        /// the drawable's size in pixels).
        Resized,
        FocusLost,
        PointerDown,
        PointerMove,
        PointerUp,
        /// The mouse wheel turned: position is the mouse, value/aux the
        /// turn across and up (wheel steps, positive right and away).
        Scroll,
        KeyDown,
        KeyUp,
        GamepadAdded,
        GamepadRemoved,
        /// axis: 0/1 left stick x/y, 2/3 right stick x/y (y down, as SDL).
        GamepadAxis,
        GamepadButtonDown,
        GamepadButtonUp,
    };
    WindowEvent() = default;
    WindowEvent(Kind k) : kind(k) {}  // NOLINT: {Kind} reads well at call sites

    Kind kind = Kind::Quit;
    /// Pointer position in window points; for Resized the new size.
    Vec2 position;
    /// 0: the mouse or the first finger; other fingers 1, 2, ...
    int pointer = 0;
    std::optional<Key> key;
    std::optional<GamepadButton> button;
    int axis = -1;
    /// Axis value in [-1, 1]; for Resized the drawable width.
    float value = 0;
    /// For Resized the drawable height.
    float aux = 0;
};

}  // namespace sl
