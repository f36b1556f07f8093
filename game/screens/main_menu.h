// The start screen of a level scene: shows the level number and the coin
// balance, starts the game with its play button and leads to the skin scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/seams.h"

namespace sl::game {

class GameControl;

/// Authored under the game controller's object, so that it is enabled after
/// the controller has read the level record.
class MainMenu : public Component, public PlayStarter {
public:
    Ref<Text> CoinsText;
    /// "Level " followed by the level number.
    Ref<Text> LevelText;
    Ref<GameControl> gameControl;

    /// Play: raises `gameStart`(true), then switches the start screen off.
    void SatrtGame();
    void startPlay() override { SatrtGame(); }
    /// Skins: remembers this scene and loads the skin scene (build index 1).
    void LoadSkinScene();
    /// The profile's coins into CoinsText; also on every profile save.
    void InitCoins();

    static void describe(TypeBuilder<MainMenu>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sl::game
