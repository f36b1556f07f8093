// Start-up registration of the virtual camera module's component types.
#pragma once

namespace sl {

class ComponentRegistry;

/// VirtualCamera, CameraNoise and CameraBrain.
void registerCameraComponents(ComponentRegistry& registry);

}  // namespace sl
