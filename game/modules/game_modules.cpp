// The one place that knows every game subsystem.
#include "game/modules/game_modules.h"

#include "game/ads/ads_manager.h"
#include "game/ads/no_ads_button.h"
#include "game/ads/test_ads.h"
#include "game/catalogue/skins.h"
#include "game/common/build_settings.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/profile/singleton.h"
#include "game/rewards/bonuse_controller.h"
#include "game/rewards/free_coin.h"
#include "game/rewards/loose_panel_controller.h"
#include "game/rewards/spin.h"
#include "game/rewards/wheel_face.h"
#include "game/screens/level_managment.h"
#include "game/screens/loading_animation.h"
#include "game/screens/main_menu.h"
#include "game/settings/pause_menu_opener.h"
#include "game/settings/setting_canvas.h"
#include "game/settings/setting_menu_controller.h"
#include "game/stand_ins/placeholder_ennemie.h"
#include "game/stand_ins/skin_scene_shell.h"
#include "game/ui_effects/canvas_message_controller.h"
#include "game/ui_effects/great_job_text.h"
#include "game/ui_effects/scroll_manual.h"
#include "game/ui_effects/timer.h"
#include "game/ui_effects/title_controller.h"

namespace sl::game {

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<LevelManager>("LevelManager");
    registry.add<GameControl>("GameControl");
    registry.add<MainMenu>("MainMenu");
    registry.add<levelManagment>("levelManagment");
    registry.add<LoadingAnimation>("LoadingAnimation");
    registry.add<AdsManager>("AdsManager");
    registry.add<TestAds>("TestAds");
    registry.add<NoAdsButton>("NoAdsButton");
    registry.add<PlaceholderEnnemie>("PlaceholderEnnemie");
    registry.add<SkinSceneShell>("SkinSceneShell");
    registry.add<Spin>("Spin");
    registry.add<WheelFace>("WheelFace");
    registry.add<FreeCoin>("FreeCoin");
    registry.add<BonuseController>("BonuseController");
    registry.add<LoosePanelController>("LoosePanelController");
    registry.add<SettingCanvas>("SettingCanvas");
    registry.add<SettingMenuController>("SettingMenuController");
    registry.add<PauseMenuOpener>("PauseMenuOpener");
    registry.add<CanvasMessageController>("CanvasMessageController");
    registry.add<GreatJobText>("GreatJobText");
    registry.add<TitleController>("TitleController");
    registry.add<Timer>("Timer");
    registry.add<ScrollManual>("ScrollManual");
}

void installGameModules(World& world) {
    world.assets().setLoader<Skins>(loadSkins);
    world.assets().setLoader<BuildSettings>(loadBuildSettings);
}

}  // namespace sl::game
