// The one way a run gets its game: every subsystem's component types and asset
// kinds. The program and every test that runs the game call these two, after
// the engine's (engine/runtime/engine_setup.h).
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::game {

/// Component types of every game subsystem, under their class names
/// ("Singleton", "GameControl", "AdsManager", ...), which content names.
void registerGameComponents(ComponentRegistry& registry);

/// Asset kinds of the game on a new world: the skin catalogue (`Skins`,
/// "catalogue") and the build settings (`BuildSettings`, "settings").
void installGameModules(World& world);

}  // namespace sl::game
