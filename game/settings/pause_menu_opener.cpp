// The pause menu's opener and the back key.
#include "game/settings/pause_menu_opener.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/common/seams.h"

namespace sl::game {

// Ties the pause menu to the button handlers and the back key. The game start event sets
// `started_`, which decides whether the key goes to a screen opened before play or works through
// the settings panel, the menu and its opening.
void PauseMenuOpener::describe(TypeBuilder<PauseMenuOpener>& t) {
    t.field("PauseMenu", &PauseMenuOpener::PauseMenu)
        .field("SettingsPanel", &PauseMenuOpener::SettingsPanel)
        .handler("Open", &PauseMenuOpener::Open)
        .handler("Close", &PauseMenuOpener::Close);
}

void PauseMenuOpener::onEnable() {
    EventController::gameStart.join(*this, &PauseMenuOpener::GameStart);
    // The handler holds a bare `this`, so it must not outlive the component; onDisable clears it.
    if (InputSystem* input = world().system<InputSystem>())
        input->backHandler = [this] { return Back(); };
}

void PauseMenuOpener::onDisable() {
    EventController::gameStart.leave(*this, &PauseMenuOpener::GameStart);
    if (InputSystem* input = world().system<InputSystem>())
        input->backHandler = nullptr;
}

void PauseMenuOpener::GameStart(bool started) {
    started_ = started;
}

void PauseMenuOpener::Open() {
    const Object* menu = PauseMenu.get();
    if (!menu || menu->activeSelf() || !started_ || world().timeScale() == 0)
        return;
    setActiveIfAlive(PauseMenu, true);
}

void PauseMenuOpener::Close() {
    // The settings panel goes off too, so the menu does not reopen with it showing.
    setActiveIfAlive(SettingsPanel, false);
    setActiveIfAlive(PauseMenu, false);
}

bool PauseMenuOpener::Back() {
    if (!started_) {
        BackClosable* screen = findLiveImplementer<BackClosable>(world());
        return screen && screen->closeOnBack();
    }
    // Tested in the hierarchy: a panel left on under a hidden parent does not use up the key.
    if (const Object* settings = SettingsPanel.get(); settings && settings->activeInHierarchy()) {
        setActiveIfAlive(SettingsPanel, false);
        return true;
    }
    if (const Object* menu = PauseMenu.get(); menu && menu->activeSelf()) {
        Close();
        return true;
    }
    Open();
    // Taken even when Open refuses, as at time scale 0, so the key is not left to the window
    // during play.
    return true;
}

}  // namespace sl::game
