// The game controller: runs one level from start to end. It counts the kills
// against the level's enemy total, shows the kill counter, the level number and
// the coins, hides the player during teleports, shows the key cards, and runs
// the win (win panel, coins counted in, next level saved, x3 bonus by rewarded
// video) and the loss (game frozen, loss panel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/card_type.h"
#include "game/level/card_images.h"

namespace sl::game {

class EnnemiePatrol;
class LevelManager;

/// One per level scene, on the object the level manager activates 0.2 s after
/// the scene starts; it meets everything else through the event bus.
///
/// Win: when `NBkill` equals `alleennemie` (or a bonus countdown ends),
/// `gameWin` is raised three times: by the win routine 0.4 s after the last
/// kill (or at the bonus end), at the start of the level-completed routine,
/// and when the progress screen comes up 4 s after that. The level-completed
/// routine pays the win (50 coins, or 7 per enemy on a bonus level, rounded up
/// to the count's step) in the same save as the next level, so no way of
/// leaving — a button, the skin menu, a quit or a kill — loses or repeats it;
/// the win panel opens 1 s later, and 3 s after that the progress screen shows
/// and the panel counts the paid coins in (10 steps 0.04 s apart, real time)
/// from the balance before the win. Leaving before the progress screen
/// showed takes its step at once. The x3 video pays 150 coins once per scene.
class GameControl : public Component {
public:
    bool LevelBonuse = false;
    /// Countdown canvas of a bonus level.
    Ref<Object> TmeRcanvas;
    std::int32_t NBkill = 0;
    Ref<Text> EnnemieDieText;
    Ref<Text> AllennemieText;
    std::int32_t alleennemie = 0;
    Ref<Object> WinPanel;
    Ref<Object> LoosePanel;
    /// Coins still to count on the win panel.
    std::int32_t CoinsWin = 0;
    Ref<Text> CoinsWinText;
    Ref<Text> AllCoinsText;
    /// The coin balance, set from the profile on every profile save (the win
    /// panel shows it less what its count has still to show).
    std::int32_t AllCoins = 0;
    std::int32_t LevelIndex = 0;
    Ref<Text> LevelTextIndex;
    /// The in-level interface, shown at game start.
    Ref<Object> AllCanvas;
    Ref<Object> JoysticsObject;
    Ref<Object> Player;
    std::vector<CardImages> cardImages;
    /// Notice that a key card is needed.
    Ref<Object> TextRequired;
    /// Coins of this win (the base amount; after the x3 bonus, all the win paid).
    std::int32_t CoinsBonuse = 0;
    /// Label of the x3 button: "+" and what the bonus pays.
    Ref<Text> CoinsBonusText;
    /// Beside the coins still to count: what this win paid.
    Ref<Text> WinCoinsText;
    /// The x3 bonus button.
    Ref<Button> AddBonuse;
    /// Source of the current level record; the scene's level manager when unset.
    Ref<LevelManager> levelManager;
    /// Special item progress screen, shown after the coin count starts.
    Ref<Object> BGspecialProgress;
    /// True once the x3 bonus was paid in this scene.
    static inline bool IsRewardedAfterWin = false;
    bool IsGameStarted = false;
    /// The x3 video was requested in this scene (never cleared within it).
    bool IsBonuseReward = false;
    /// Praise shown after the bonus is paid.
    Ref<Object> GreatJobText;

    // Event handlers.
    void EnnemieDown(EnnemiePatrol* obj);
    void GameLoose();
    void GameStart(bool b);
    void EnterTeleport(Transform* t);
    void LeftTeleport(Transform* t, Transform* pos);
    void GetCard(CardType type);
    void CardRequired(bool b);
    void LevelBonuseFinished();
    void VideoBonuseRewarded(bool b);
    void InitCoin();

    // Buttons.
    /// x3: asks for the rewarded video, then marks the request.
    void GetBonuse();
    /// Continue without the bonus: an interstitial unless a special item screen
    /// is open or the x3 video was asked for. The text is ignored.
    void ContiniueWithoutBonuseReward(std::string s);
    /// Retry: the active scene again, in the background.
    void RestartScene();
    /// Next level: the active build index + 1 (the last level scene again past
    /// the list); ends a one-level skin trial. A win whose progress screen has
    /// not shown yet takes that step first.
    void LoadScene();

    /// Win panel values and the base coins, then the level-completed routine
    /// (once per scene).
    void GameWin();

    /// True once GameLoose ran in this scene (time scale 0, loss panel on).
    bool lost() const { return lost_; }
    /// Coins this win paid into the profile, the x3 bonus included.
    std::int32_t winPaid() const { return winPaid_; }
    /// The balance the win panel shows: the profile's, less what its count has
    /// still to show.
    std::int32_t shownCoins() const;

    /// True once the win panel's count has shown all the win paid (or the x3
    /// bonus ended it).
    bool coinsCountedIn() const { return progressShown_ && !count_; }

    /// True once this scene's level is won: its last enemy is down, or its
    /// bonus countdown ran out (which leaves the profile's state as it was).
    bool won() const { return won_; }
    /// Whether the level in play is won: the profile says `win` (from the last
    /// kill until the next level starts) or the scene's controller has ended
    /// its level. What `until win`, the built-in player and the checker ask.
    /// `control` is the loaded scene's controller, if it has one.
    static bool levelWon(const GameControl* control);

    static void describe(TypeBuilder<GameControl>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    /// Scaled time: profile state win; 0.4 s; gameWin; 0.1 s; GameWin().
    Routine YielTowin();
    /// Real time: gameWin, the next level and the win's coins saved together;
    /// 1 s, win panel; 3 s, progress screen and coin count. Started again when
    /// the controller comes back mid-way (the skin menu switches it off), it
    /// goes on from the step it had reached.
    Routine LevelCompleted();
    /// Real time: the paid coins shown arriving in steps of a tenth of the
    /// base.
    Routine SetupCoin();
    /// The next level and the win's coins, in one save.
    void payWin();
    void showWinPanel();
    /// The progress screen with its package step, gameWin, the count, the
    /// next level saved again.
    void showProgress(bool count);
    void showCoins();
    /// The coins still to count: those paid that the panel has not shown.
    void showLeft();
    /// The x3 button, unless it has been destroyed (or is being destroyed).
    Button* bonusButton() const;

    bool lost_ = false;
    bool won_ = false;
    // How far this scene's win got, so no step runs twice or is skipped.
    bool winStarted_ = false;
    bool paid_ = false;
    bool panelShown_ = false;
    bool progressShown_ = false;
    std::int32_t winPaid_ = 0;
    /// Of the coins paid, those the panel's count has not shown yet.
    std::int32_t uncounted_ = 0;
    std::optional<RoutineId> count_;
};

}  // namespace sl::game
