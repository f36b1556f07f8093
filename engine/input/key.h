// Keyboard keys and game controller buttons the input state tracks. The
// controller buttons follow SDL's game controller numbering, so the backend
// can convert them directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sl {

// clang-format off
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F2,
    Count
};

enum class GamepadButton : uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
inline constexpr size_t kGamepadButtonCount = static_cast<size_t>(GamepadButton::Count);

}  // namespace sl
