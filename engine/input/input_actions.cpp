// Named actions: the game asks for "kill" rather than for Space or a
// controller button, so every device that can press it does.
#include "engine/input/input_system.h"

namespace sl {

namespace {

struct Binding {
    Key key;
    GamepadButton button;
};

/// The key and controller button of an action; none for an unknown name.
std::optional<Binding> bindingOf(std::string_view action) {
    if (action == "kill")
        return Binding{Key::Space, GamepadButton::A};
    if (action == "pause")
        return Binding{Key::Escape, GamepadButton::Start};
    return std::nullopt;
}

}  // namespace

bool InputSystem::actionHeld(std::string_view action) const {
    auto b = bindingOf(action);
    return b && (keyHeld(b->key) || gamepadButtonHeld(b->button));
}

bool InputSystem::actionPressedThisFrame(std::string_view action) const {
    auto b = bindingOf(action);
    return b && (keyPressedThisFrame(b->key) || gamepadButtonPressedThisFrame(b->button));
}

}  // namespace sl
