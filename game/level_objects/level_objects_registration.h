// The level objects' component types, under their class names.
#pragma once

#include "engine/core/component_registry.h"

namespace sl::game {

void registerLevelObjectComponents(ComponentRegistry& registry);

}  // namespace sl::game
