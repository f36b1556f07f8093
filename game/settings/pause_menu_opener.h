// Opens and closes the level's pause menu: from the pause button, and from the
// back key (Escape, the controller's Start) through the input system.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

/// The menu freezes the game and closing it sets the time scale to 1, so it is
/// not offered while the game already stands still (a lost level, the first-kill
/// tutorial): closing it there would let the game run on. Before play the back
/// key closes a screen opened over the start screen that takes it (the lucky
/// wheel), and is otherwise left to the window (it quits from the start screen).
class PauseMenuOpener : public Component {
public:
    /// The pause menu panel.
    Ref<Object> PauseMenu;
    /// The settings panel opened from the menu; the back key closes it first.
    Ref<Object> SettingsPanel;

    /// Shows the menu, unless the game has not started or stands still.
    void Open();
    void Close();
    /// What the back key does; false when it is left to the window.
    bool Back();

    void GameStart(bool started);

    static void describe(TypeBuilder<PauseMenuOpener>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool started_ = false;
};

}  // namespace sl::game
