// Registers the virtual camera components.
#include "engine/camera/camera_registration.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component_registry.h"

namespace sl {

// Each add builds a type's factory and field list, then stores them under the name given here, the
// one by which content refers to it.
void registerCameraComponents(ComponentRegistry& registry) {
    registry.add<VirtualCamera>("VirtualCamera");
    registry.add<CameraNoise>("CameraNoise");
    registry.add<CameraBrain>("CameraBrain");
}

}  // namespace sl
