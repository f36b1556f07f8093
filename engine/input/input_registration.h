// Registers the input component types.
#pragma once

namespace sl {

class ComponentRegistry;

/// Joystick.
void registerInputComponents(ComponentRegistry& registry);

}  // namespace sl
