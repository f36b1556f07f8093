// The game core's part of the program's start-up registration.
#include "game/core/game_core_registration.h"

#include "game/core/singleton.h"
#include "game/core/skins.h"

namespace sl::game {

void registerGameCoreComponents(ComponentRegistry& registry) {
    registry.add<Singleton>("Singleton");
}

void registerGameCoreAssets(AssetStore& store) {
    store.setLoader<Skins>(loadSkins);
}

}  // namespace sl::game
