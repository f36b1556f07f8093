// A stand-in for an enemy until the enemy subsystem exists: switching it off
// after the game started counts as a kill, and it can stand for an enemy that
// has spotted the player. Its buttons let the level flow be played by hand and
// by scripts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

class PlaceholderEnnemie : public Component {
public:
    /// Set from `gameStart`.
    bool IsGameStart = false;
    /// Interface objects (its buttons) shown from the game start while this
    /// enemy is up.
    std::vector<Ref<Object>> controls;

    void GameStart(bool b);
    /// Button: switches the enemy's object off (a kill once the game started).
    void Down();
    /// Button: the enemy has spotted the player; raises `gameLoose` once the
    /// game started and the enemy is still up.
    void SpotPlayer();

    static void describe(TypeBuilder<PlaceholderEnnemie>& t);

protected:
    void onEnable() override;
    /// Hides its controls and raises `ennemieDown` (with no enemy) when
    /// switched off after the game started, except while its scene is being
    /// unloaded.
    void onDisable() override;

private:
    void showControls(bool shown);
};

}  // namespace sl::game
