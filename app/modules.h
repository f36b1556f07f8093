// Registration of every engine module's and the game's components, asset
// kinds, systems and automation hooks.
#pragma once

#include "app/automation_hooks.h"
#include "app/options.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::app {

/// Component types of every module, before any content is read.
void registerComponents(ComponentRegistry& registry);
/// Asset loaders, systems and automation hooks of every module, on a new world.
/// Returns false with a message when an option is unusable.
[[nodiscard]] bool installModules(World& world, const Options& options, AutomationHooks& hooks,
                                  std::string& error);

}  // namespace sl::app
