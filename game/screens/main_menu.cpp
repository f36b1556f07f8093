// The start screen.
#include "game/screens/main_menu.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/level/game_control.h"
#include "game/level/level_scenes.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Fills the start screen's texts on enabling, keeps the coin balance current through the item
// change event while enabled, and hands the play and skin buttons on to the game start event and
// the profile.
void MainMenu::describe(TypeBuilder<MainMenu>& t) {
    t.field("CoinsText", &MainMenu::CoinsText)
        .field("LevelText", &MainMenu::LevelText)
        .field("gameControl", &MainMenu::gameControl)
        .handler("SatrtGame", &MainMenu::SatrtGame)
        .handler("LoadSkinScene", &MainMenu::LoadSkinScene)
        .handler("InitCoins", &MainMenu::InitCoins);
}

void MainMenu::onEnable() {
    showText(LevelText, "Level " + std::to_string(gameControl ? gameControl->LevelIndex : 0));
    // Called directly as well as joined to the event, since the balance must show before any
    // change is raised.
    InitCoins();
    EventController::onchangeItems.join(*this, &MainMenu::InitCoins);
}

void MainMenu::onDisable() {
    EventController::onchangeItems.leave(*this, &MainMenu::InitCoins);
}

void MainMenu::InitCoins() {
    // Without a profile the text keeps what it showed before.
    if (Singleton* profile = Singleton::_instance.get())
        showText(CoinsText, std::to_string(profile->coins));
}

void MainMenu::SatrtGame() {
    EventController::gameStart.raise(true);
    // Switching the object off also ends its listening to item changes, through onDisable.
    object().setActive(false);
}

void MainMenu::LoadSkinScene() {
    Singleton* profile = Singleton::_instance.get();
    if (!profile) {
        logLine("MainMenu: no profile to load the skin scene with");
        return;
    }
    // The skin scene is entered through the profile, which is given the scene active now; hence
    // the early return without one.
    profile->LoadSkinSelectedMenu(world().activeScene(), LevelScenes::kSkinScene);
}

}  // namespace sl::game
