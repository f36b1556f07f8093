// The game core's part of the program's start-up registration.
#include "game/core/game_core_registration.h"

#include "game/ads/game_ads_registration.h"
#include "game/core/build_settings.h"
#include "game/core/game_control.h"
#include "game/core/level_manager.h"
#include "game/core/level_managment.h"
#include "game/core/loading_animation.h"
#include "game/core/main_menu.h"
#include "game/core/placeholder_ennemie.h"
#include "game/core/singleton.h"
#include "game/core/skin_scene_shell.h"
#include "game/core/skins.h"

namespace sl::game {

void registerGameCoreComponents(ComponentRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<LevelManager>("LevelManager");
    registry.add<GameControl>("GameControl");
    registry.add<MainMenu>("MainMenu");
    registry.add<levelManagment>("levelManagment");
    registry.add<LoadingAnimation>("LoadingAnimation");
    registry.add<PlaceholderEnnemie>("PlaceholderEnnemie");
    registry.add<SkinSceneShell>("SkinSceneShell");
    // The first scene and the level scenes name the advertising wrapper's
    // types; registering them again elsewhere is harmless.
    registerGameAdsComponents(registry);
}

void registerGameCoreAssets(AssetStore& store) {
    store.setLoader<Skins>(loadSkins);
    store.setLoader<BuildSettings>(loadBuildSettings);
}

}  // namespace sl::game
