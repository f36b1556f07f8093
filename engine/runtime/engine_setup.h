// The one way a run gets its engine: every module's component types, asset
// kinds and systems. The program and every test that runs the game call these
// two, so a test steps the same frame the program steps.
#pragma once

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/platform/culture.h"

namespace sl {

/// What a run of the engine is set up with.
struct EngineSettings {
    std::string dataFolder;                  // the player's data: preferences and saves
    Culture culture = Culture::invariant();  // date and time texts
    std::string adsSpec;  // the advert simulator's behaviour; empty: its defaults
};

/// Component types of every engine module, before any content is read.
void registerEngineComponents(ComponentRegistry& registry);

/// Asset kinds and systems of every engine module on a new world, in their
/// documented order (see SystemOrder). Returns false with a message when a
/// setting is unusable (the advert behaviour).
[[nodiscard]] bool installEngineSystems(World& world, const EngineSettings& settings,
                                        std::string& error);

}  // namespace sl
