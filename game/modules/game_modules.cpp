// The one place that knows every game subsystem.
#include "game/modules/game_modules.h"

#include "game/ads/ads_manager.h"
#include "game/ads/advert_screen.h"
#include "game/ads/no_ads_button.h"
#include "game/ads/test_ads.h"
#include "game/catalogue/skins.h"
#include "game/common/build_settings.h"
#include "game/enemies/cone_rest_marker.h"
#include "game/enemies/create_money.h"
#include "game/enemies/dead_event.h"
#include "game/enemies/drone_controller.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/ennemie_pos.h"
#include "game/enemies/ennemie_skin_controller.h"
#include "game/enemies/field_material_controller.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/money.h"
#include "game/enemies/path_controller.h"
#include "game/level/follow_framing.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/level/overview_camera.h"
#include "game/level_objects/level_objects_registration.h"
#include "game/player/character_animation.h"
#include "game/player/controller.h"
#include "game/player/culprit_highlight.h"
#include "game/player/follow_player.h"
#include "game/player/hit_burst.h"
#include "game/player/kill_hit_effect.h"
#include "game/player/kill_reach_display.h"
#include "game/player/loose_controller.h"
#include "game/player/loss_reveal.h"
#include "game/player/movement_controller.h"
#include "game/player/player_death.h"
#include "game/player/player_events.h"
#include "game/player/player_movement.h"
#include "game/player/rigid_body_mvt.h"
#include "game/player/rotator_velocity.h"
#include "game/player/shoot_bale.h"
#include "game/player/ui_player_movement.h"
#include "game/profile/singleton.h"
#include "game/rewards/bonuse_controller.h"
#include "game/rewards/free_coin.h"
#include "game/rewards/loose_panel_controller.h"
#include "game/rewards/spin.h"
#include "game/rewards/wheel_face.h"
#include "game/screens/hide_under_panel.h"
#include "game/screens/level_managment.h"
#include "game/screens/loading_animation.h"
#include "game/screens/loss_cause.h"
#include "game/screens/main_menu.h"
#include "game/settings/close_on_back.h"
#include "game/settings/pause_menu_opener.h"
#include "game/settings/setting_canvas.h"
#include "game/settings/setting_menu_controller.h"
#include "game/skins/bg_special_controller.h"
#include "game/skins/items_panel_controller.h"
#include "game/skins/maneger_skins.h"
#include "game/skins/pickup.h"
#include "game/skins/progress_manager.h"
#include "game/skins/reseat_skins.h"
#include "game/skins/skin_selected.h"
#include "game/skins/skin_start.h"
#include "game/skins/special_item_progress.h"
#include "game/skins/switch_skin_selected.h"
#include "game/ui_effects/canvas_message_controller.h"
#include "game/ui_effects/great_job_text.h"
#include "game/ui_effects/scroll_manual.h"
#include "game/ui_effects/timer.h"
#include "game/ui_effects/title_controller.h"

namespace sl::game {

// Ties the game's component classes to the names by which content refers to them, and its asset
// kinds to their loaders. Both functions only fill what they are handed: the first a
// ComponentRegistry, the second the assets of one World. Each add pairs a class, as template
// argument, with a string of the same spelling. The compiler does not compare the two, so a slip
// in the string builds without complaint and shows only when content asks for the type.
void registerGameComponents(ComponentRegistry& registry) {
    // Singleton keeps a static _instance, as do LevelManager, AdsManager, EnnemiePos and
    // EnnemieDeathController. A type added here that holds such a static also needs a line in
    // game_statics.cpp, or its value carries over from one run to the next within a process.
    registry.add<Singleton>("Singleton");
    registry.add<LevelManager>("LevelManager");
    registry.add<OverviewCamera>("OverviewCamera");
    registry.add<FollowFraming>("FollowFraming");
    registry.add<GameControl>("GameControl");
    registry.add<MainMenu>("MainMenu");
    // The string repeats the class's own spelling, lower-case first letter included. Content finds
    // the type by this text, so changing it here alone would leave content that uses the present
    // name without its type.
    registry.add<levelManagment>("levelManagment");
    registry.add<LoadingAnimation>("LoadingAnimation");
    registry.add<LossCause>("LossCause");
    registry.add<HideUnderPanel>("HideUnderPanel");
    registry.add<AdsManager>("AdsManager");
    registry.add<TestAds>("TestAds");
    registry.add<NoAdsButton>("NoAdsButton");
    registry.add<AdvertScreen>("AdvertScreen");
    // The level objects bring their own list, which keeps their separate headers out of this file.
    // A new type from that folder belongs there; adding it here as well would register it twice.
    registerLevelObjectComponents(registry);
    registry.add<PlayerMovement>("PlayerMovement");
    registry.add<RigidBodyMvt>("RigidBodyMvt");
    registry.add<Controller>("Controller");
    // The capital L is part of the name in both the class and the string. Treat this text as
    // stored data: it has to change together with the content that uses it.
    registry.add<UIPLayerMovement>("UIPLayerMovement");
    registry.add<PlayerEvents>("PlayerEvents");
    registry.add<LooseController>("LooseController");
    registry.add<PlayerDeath>("PlayerDeath");
    registry.add<RotatorVelocity>("RotatorVelocity");
    registry.add<FollowPlayer>("FollowPlayer");
    registry.add<MovementController>("MovementController");
    registry.add<KillReachDisplay>("KillReachDisplay");
    registry.add<KillHitEffect>("KillHitEffect");
    registry.add<HitBurst>("HitBurst");
    registry.add<LossReveal>("LossReveal");
    registry.add<CulpritHighlight>("CulpritHighlight");
    // Only the type's name is given here. The names of its fields and of the handlers that clips
    // call, such as DiscKill, are bound in the class's own describe function, so renaming one of
    // those is done there.
    registry.add<CharacterAnimation>("CharacterAnimation");
    registry.add<ShootBale>("ShootBale");
    registry.add<PathController>("PathController");
    registry.add<EnnemiePos>("EnnemiePos");
    registry.add<EnnemiePatrol>("EnnemiePatrol");
    registry.add<FieldOfView>("FieldOfView");
    registry.add<FieldMaterialController>("FieldMaterialController");
    registry.add<ConeRestMarker>("ConeRestMarker");
    registry.add<DroneController>("DroneController");
    registry.add<EnnemieDeathController>("EnnemieDeathController");
    registry.add<EnnemieSkinController>("EnnemieSkinController");
    registry.add<DeadEvent>("DeadEvent");
    registry.add<CreateMoney>("CreateMoney");
    registry.add<Money>("Money");
    registry.add<EnnemeieBonuse>("EnnemeieBonuse");
    // Besides its components this class has a static event, changeSkinStat, which is not part of
    // EventController. It is cleared and checked by separate lines in game_statics.cpp.
    registry.add<manegerSkins>("manegerSkins");
    registry.add<SkinStart>("SkinStart");
    registry.add<SkinSelected>("SkinSelected");
    registry.add<SwitchSkinSelected>("SwitchSkinSelected");
    registry.add<Pickup>("Pickup");
    registry.add<ItemsPanelController>("ItemsPanelController");
    registry.add<ProgressManager>("ProgressManager");
    registry.add<SpecialItemProgress>("SpecialItemProgress");
    registry.add<BGSpecialController>("BGSpecialController");
    registry.add<ReseatSkins>("ReseatSkins");
    registry.add<Spin>("Spin");
    registry.add<WheelFace>("WheelFace");
    registry.add<FreeCoin>("FreeCoin");
    registry.add<BonuseController>("BonuseController");
    registry.add<LoosePanelController>("LoosePanelController");
    registry.add<SettingCanvas>("SettingCanvas");
    registry.add<SettingMenuController>("SettingMenuController");
    registry.add<CloseOnBack>("CloseOnBack");
    registry.add<PauseMenuOpener>("PauseMenuOpener");
    registry.add<CanvasMessageController>("CanvasMessageController");
    registry.add<GreatJobText>("GreatJobText");
    registry.add<TitleController>("TitleController");
    registry.add<Timer>("Timer");
    registry.add<ScrollManual>("ScrollManual");
}

// Loaders belong to the world passed in, so a program or test that builds another world has to
// call this again for it, before anything there asks for the skins or the build settings.
void installGameModules(World& world) {
    // The template argument says which asset type the loader serves. The function itself is handed
    // over, not called, so this line reads no catalogue.
    world.assets().setLoader<Skins>(loadSkins);
    world.assets().setLoader<BuildSettings>(loadBuildSettings);
}

}  // namespace sl::game
