// Input component types.
#include "engine/input/input_registration.h"

#include "engine/core/component_registry.h"
#include "engine/input/joystick.h"

namespace sl {

// Adds Joystick to the given registry under the type name "Joystick".
void registerInputComponents(ComponentRegistry& registry) {
    registry.add<Joystick>("Joystick");
}

}  // namespace sl
