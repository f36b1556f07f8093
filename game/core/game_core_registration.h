// Registration of the game core's component types and asset kinds.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"

namespace sl::game {

/// Component types of game/core, under their class names ("Singleton",
/// "GameControl", ...), and those of game/ads (registerGameAdsComponents),
/// which the first scene and the level scenes name.
void registerGameCoreComponents(ComponentRegistry& registry);
/// Asset loaders of game/core: the skin catalogue (`Skins`, e.g. "catalogue")
/// and the build settings (`BuildSettings`, "settings").
void registerGameCoreAssets(AssetStore& store);

}  // namespace sl::game
