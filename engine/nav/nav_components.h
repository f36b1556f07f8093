// Registration of the navigation components with the component registry.
#pragma once

#include "engine/core/component_registry.h"

namespace sl {

/// Registers NavMeshSurface, NavMeshBox and NavMeshAgent under those names.
void registerNavComponents(ComponentRegistry& registry);

}  // namespace sl
