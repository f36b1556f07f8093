// One level played on the shipped content: the start order, the win with its
// coin count and next level, the loss and retry, and the x3 bonus.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/nav/nav_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/money.h"
#include "game/enemies/path_controller.h"
#include "game/rewards/free_coin.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr const char* kWin = "GameControl/Canvas/WinPanel";

// Shared run for the tests below. start, toLevelScene, play and downAll have to come in that
// order, and winFirstLevel returns while the win is still unfolding: the panel opens 1.5 s after
// the kill, so callers wait for kWin before they look at it.
class LevelFlow : public FlowWorld {
protected:
    /// The first level, played until its last enemy is down.
    void winFirstLevel(
        const std::string& ads = "rewarded=ready,interstitial=ready,outcome=reward") {
        start(ads);
        toLevelScene();
        play();
        downAll();
    }
    // Unscaled, so an interval measured with it stays in real seconds whatever the time scale is.
    double now() const { return world->time().unscaledTime; }
};

TEST_F(LevelFlow, TheSceneComesUpInOrder) {
    start();
    toLevelScene();
    // The 0.2, 0.4 and 2.0 s checks below all count from this one moment.
    const double loaded = now();
    // Authored away from the start point and turned; only the position moves.
    Object& player = find("Player");
    // Copied before the start step moves the player, so the comparison further down sees a real
    // before and after. The 90 degree check there keeps it from passing on a turn that was zero
    // all along.
    const Quat authoredTurn = player.transform().rotation();
    EXPECT_FALSE(player.activeSelf());
    EXPECT_EQ(profile().state, GameState::none);
    EXPECT_EQ(builtLevels(), std::vector<int>{}) << "no level's content before the start step";
    frames(1);
    // Compares addresses: the manager has to hold this very scene object, not merely one with the
    // right number.
    EXPECT_EQ(manager().Level.get(), &find("Levels/Level2"));
    EXPECT_EQ(level().LevelIndex, 2);
    // The record's level is built, as the scene writes it; the others hold
    // their start point only.
    EXPECT_EQ(builtLevels(), std::vector<int>{2});
    EXPECT_EQ(find("Levels/Level2/Ennemie1").tag(), "Ennemie");
    EXPECT_EQ(find("Levels/Level2/Paths").getComponent<PathController>()->ennemeis.size(), 1u);
    EXPECT_EQ(find("Levels/Level3").children().size(), 1u);
    const Vec3 start = find("Levels/Level2/Start").transform().position();
    EXPECT_FLOAT_EQ(player.transform().position().x, start.x);
    EXPECT_FLOAT_EQ(player.transform().position().z, start.z);
    EXPECT_NEAR(player.transform().rotation().eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(player.transform().rotation().eulerAngles().y, authoredTurn.eulerAngles().y, 1e-4);
    EXPECT_FALSE(active("Levels/Level2"));
    EXPECT_FALSE(active("GameControl"));

    // The start is staged: the level and GameControl come on at 0.2 s and the player at 0.4 s. The
    // 0.02 s tolerance is a little over one 1/60 s frame, since a condition can only be seen on a
    // frame.
    ASSERT_TRUE(until([&] { return active("GameControl"); }, 1));
    EXPECT_NEAR(now() - loaded, 0.2, 0.02);
    EXPECT_TRUE(active("Levels/Level2"));
    EXPECT_FALSE(player.activeInHierarchy());
    EXPECT_FALSE(active("Levels/Level3"));  // other levels stay off
    EXPECT_EQ(control()->LevelIndex, 2);
    EXPECT_EQ(control()->alleennemie, 1);
    EXPECT_EQ(text("GameControl/Canvas/Hud/TopBar/AllEnnemies"), "/1");
    EXPECT_EQ(text("GameControl/Canvas/Hud/TopBar/LevelText"), "Level 2");

    ASSERT_TRUE(until([&] { return player.activeInHierarchy(); }, 1));
    EXPECT_NEAR(now() - loaded, 0.4, 0.02);

    // The cover fades in 100 physics steps (2 s) and then goes.
    EXPECT_TRUE(active("Cover"));
    // Already below 1 at 0.4 s, so the fade runs alongside the start steps and does not wait for
    // them.
    EXPECT_LT(find("Cover").getComponent<CanvasGroup>()->alpha(), 1.0f);
    ASSERT_TRUE(until([&] { return !active("Cover"); }, 3));
    EXPECT_NEAR(now() - loaded, 2.0, 0.05);
    // Enemies and the in-level interface wait for the play button.
    EXPECT_FALSE(active("GameControl/Canvas/Hud"));
    EXPECT_FALSE(control()->IsGameStarted);
}

// The three raises come 0.4, 0.5 and 4.5 s after the last kill. The save goes with the second, the
// panel opens at 1.5 s between the second and third, and the visible count begins with the third.
TEST_F(LevelFlow, AWinRaisesGameWinThreeTimesSavesTheNextLevelWithFiftyCoinsAndCountsThemIn) {
    // Set up before the start, so no raise of this run can be missed.
    RaiseLog wins(EventController::gameWin, world);
    start();
    toLevelScene();
    play();
    const int coinsBefore = profile().coins;
    killEnemies(1);
    const double kill = now();
    EXPECT_EQ(control()->NBkill, 1);
    // The state changes with the kill itself, while the level number still waits for the later
    // save. Code that runs in this half second sees a won game with the old level.
    EXPECT_EQ(profile().state, GameState::win);  // at once
    EXPECT_EQ(profile().level, 2);

    ASSERT_TRUE(until([&] { return wins.times.size() == 2; }, 2));
    EXPECT_NEAR(wins.times[0] - kill, 0.4, 0.02);
    EXPECT_NEAR(wins.times[1] - kill, 0.5, 0.02);
    // The next level and the win's coins in one save, before the panel opens.
    EXPECT_EQ(profile().level, 3);
    EXPECT_EQ(profile().coins, coinsBefore + 50);
    // Read back from disk, because the profile in memory would look the same even if nothing had
    // been written.
    const auto first = SaveLoad::read(SaveLoad::filePath(*world)).data;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->level, 3);
    EXPECT_EQ(first->coins, coinsBefore + 50);
    EXPECT_FALSE(active(kWin));
    // The offer is three times the 50 coins of the win, and comes on top of them.
    EXPECT_EQ(text(std::string(kWin) + "/Bonus/Amount"), "+150");

    ASSERT_TRUE(until([&] { return active(kWin); }, 2));
    EXPECT_NEAR(now() - kill, 1.5, 0.02);
    // With the balance already saved, the two figures split it: what is left to count plus the
    // total shown gives the new balance. Here that is 50 + coinsBefore.
    EXPECT_EQ(text(std::string(kWin) + "/CoinsWin"), "50") << "all 50 still to count";
    EXPECT_EQ(text(std::string(kWin) + "/WinCoins"), "of 50");
    EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), std::to_string(coinsBefore))
        << "the count starts from the balance before the win";

    ASSERT_TRUE(until([&] { return wins.times.size() == 3; }, 4));
    EXPECT_NEAR(wins.times[2] - kill, 4.5, 0.02);
    EXPECT_TRUE(active("GameControl/Canvas/BGspecialProgress"));
    // Shown arriving in steps of 5, from the old balance to the new one.
    std::vector<std::string> shown;
    // The predicate also records: each call stores the text before it tests the count, so the last
    // entry is what the panel showed on the call where the count ended.
    ASSERT_TRUE(until(
        [&] {
            shown.push_back(text(std::string(kWin) + "/AllCoins"));
            return control()->shownCoins() == coinsBefore + 50;
        },
        1));
    // Ten waits of 0.04 s after the count starts: 0.4 s, or 0.5 s when each
    // wait ends on the third 1/60 s frame.
    EXPECT_GE(now() - kill, 4.89);
    EXPECT_LE(now() - kill, 5.02);
    frames(3);
    EXPECT_EQ(text(std::string(kWin) + "/CoinsWin"), "0");
    EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), std::to_string(coinsBefore + 50));
    std::vector<std::string> steps;
    // A figure stays on the panel for several frames, so runs of equal texts are folded into one
    // entry before comparing.
    for (const std::string& v : shown) {
        if (steps.empty() || steps.back() != v)
            steps.push_back(v);
    }
    std::vector<std::string> expected;
    // Gives coinsBefore, +5, +10 up to +45; the line after the loop adds the final +50, which
    // makes eleven values for ten steps.
    for (int i = 0; i <= 9; ++i)
        expected.push_back(std::to_string(coinsBefore + 5 * i));
    expected.push_back(std::to_string(coinsBefore + 50));
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(wins.times.size(), 3u);
    EXPECT_EQ(profile().coins, coinsBefore + 50) << "the count pays nothing more";
    EXPECT_EQ(SaveLoad::read(SaveLoad::filePath(*world)).data->coins, coinsBefore + 50);
}

// Checks the split of the saved balance on each frame, not just at the ends, for an even base and
// for one that does not divide by 5.
TEST_F(LevelFlow, OnEveryFrameOfTheWinPanelItsFiguresAddUpToTheSavedBalance) {
    struct Case {
        int level;
        int paid;  // 50; a bonus base of 56 counted in whole steps of 5
    };
    // stoi accepts a number followed by other text, so "50x" would parse as 50. Comparing the used
    // length with the full size turns that into no value, and a text without a number, or with one
    // too large, ends in the catch.
    const auto number = [](const std::string& text) -> std::optional<int> {
        std::size_t used = 0;
        try {
            const int n = std::stoi(text, &used);
            return used == text.size() ? std::optional<int>(n) : std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    for (const Case c : {Case{2, 50}, Case{6, 60}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        freshData();
        // Level 2 is where fresh data begins, so a plain start reaches it; level 6 has to be set
        // up.
        if (c.level == 2) {
            start();
            toLevelScene();
        } else {
            startAtLevel(c.level);
        }
        play();
        const int before = profile().coins;
        downAll();
        ASSERT_TRUE(until([&] { return active(kWin); }, 3));
        std::vector<int> lefts;
        int lastTotal = before;
        // From the frame the panel is first seen until its count is over.
        for (int frame = 0;; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " of the panel");
            // The file is read anew on each pass, so a payment made during the count would be
            // caught on the frame it reached the save.
            const auto saved = SaveLoad::read(SaveLoad::filePath(*world)).data;
            ASSERT_TRUE(saved);
            ASSERT_EQ(saved->coins, before + c.paid) << "paid with the win, before the panel";
            const auto left = number(text(std::string(kWin) + "/CoinsWin"));
            const auto total = number(text(std::string(kWin) + "/AllCoins"));
            ASSERT_TRUE(left && total);
            EXPECT_EQ(*left + *total, saved->coins) << *left << " left to count, total " << *total;
            EXPECT_EQ(text(std::string(kWin) + "/WinCoins"), "of " + std::to_string(c.paid));
            if (frame == 0) {
                EXPECT_EQ(*left, c.paid);
                EXPECT_EQ(*total, before) << "the total the player had before the win";
            }
            EXPECT_GE(*total, lastTotal) << "the total never goes back";
            lastTotal = *total;
            if (lefts.empty() || lefts.back() != *left)
                lefts.push_back(*left);
            // Tested after the figures, so the frame on which the count ends is checked too.
            if (control()->coinsCountedIn())
                break;
            // 360 frames are 6 s. The count is over about 3.5 s after the panel opens, so this
            // limit only stops an endless loop.
            ASSERT_LT(frame, 60 * 6) << "the count never ended";
            frames(1);
        }
        // Every step of 5 seen, from what was paid down to 0 (10 steps for
        // 50, 12 for the bonus base of 56: the count's pace is the base's).
        std::vector<int> expected;
        // For 60 this gives 60, 55 and so on down to 0: thirteen values for twelve steps. A
        // skipped or repeated step makes the lists differ.
        for (int v = c.paid; v >= 0; v -= 5)
            expected.push_back(v);
        EXPECT_EQ(lefts, expected);
        EXPECT_EQ(lastTotal, profile().coins);
        EXPECT_EQ(SaveLoad::read(SaveLoad::filePath(*world)).data->coins, before + c.paid);
    }
}

TEST_F(LevelFlow, AQuitAnyTimeAfterTheWinKeepsTheNextLevelAndTheWinsCoins) {
    // From the first save (0.5 s after the last kill) the save holds both,
    // through the panel, the count and after it; the next run starts there.
    for (const double quitAt : {0.5, 1.0, 1.5, 2.5, 4.0, 4.6, 4.8, 5.0, 5.5}) {
        SCOPED_TRACE(testing::Message() << "quit " << quitAt << " s after the win");
        freshData();
        start();
        toLevelScene();
        play();
        killEnemies(1);
        realSeconds(quitAt);
        stop();  // the program ends here, as a quit or a kill does
        // The run has been stopped, so the path comes from the data directory and not from the
        // world as elsewhere.
        const auto saved = SaveLoad::read(SaveLoad::filePath(data.path())).data;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->level, 3);
        EXPECT_EQ(saved->coins, 50);
        // Started again without fresh data in between, so this run loads what the stopped one left
        // on disk.
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() == 3; }, 4));
        EXPECT_EQ(profile().coins, 50);
    }
}

TEST_F(LevelFlow, TheNextLevelButtonLoadsTheNextBuildIndex) {
    winFirstLevel();
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    ASSERT_TRUE(tap("GameControl", "LoadScene").ok);
    frames(2);
    EXPECT_EQ(world->activeScene(), 3);
    // The active scene changes first; the record is chosen in the start step one frame later, so
    // level() is read only after this frame.
    frames(1);
    EXPECT_EQ(level().LevelIndex, 3);
    EXPECT_EQ(level().NbEnnemy, 2);
    EXPECT_EQ(profile().state, GameState::none);
}

// The scene index stops at 32 while the saved level keeps rising, so scene and level number part
// ways from here on.
TEST_F(LevelFlow, TheLastLevelSceneIsFollowedByItselfWithRisingLevels) {
    startAtLevel(32);
    for (int expectLevel : {32, 33, 34}) {
        play();
        EXPECT_EQ(level().LevelIndex, expectLevel);
        EXPECT_EQ(text("GameControl/Canvas/Hud/TopBar/LevelText"),
                  "Level " + std::to_string(expectLevel));
        // The last chapter's doors, pads and drones are the built-in
        // player's to play; here only the flow after the win counts.
        removeEnemies();
        ASSERT_TRUE(until([&] { return active(kWin); }, 3));
        EXPECT_EQ(profile().level, expectLevel + 1);
        ASSERT_TRUE(tap("GameControl", "LoadScene").ok);
        frames(2);
        // After a win in scene 32 the next index is held at 32, while the profile has already gone
        // up to expectLevel + 1.
        EXPECT_EQ(world->activeScene(), 32);  // no build index past the list
    }
    frames(1);
    // Level 35 plays the third record of the last chapter (levels 28 to 32).
    EXPECT_EQ(level().LevelIndex, 35);
    EXPECT_EQ(manager().Level.get(), &find("Levels/Level30"));
    EXPECT_EQ(builtLevels(), std::vector<int>{30});
}

// Both numbers would overflow a 32-bit int: the level by one, and the coins by 30, since the
// balance starts 20 below the limit and the win pays 50.
TEST_F(LevelFlow, AWinWithSavedValuesAtTheLimitsSaturatesWhatItSaves) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    start("rewarded=ready,interstitial=ready,outcome=reward,duration=0");
    toLevelScene();
    profile().level = kMax;
    profile().coins = kMax - 20;
    // Saved and then started again, so the limits also pass through loading and the choice of
    // scene, where the huge level has to land on index 32.
    profile().save();
    start("rewarded=ready,interstitial=ready,outcome=reward,duration=0");
    ASSERT_TRUE(until([&] { return world->activeScene() == 32; }, 4));
    play();
    EXPECT_EQ(level().LevelIndex, kMax);
    removeEnemies();
    ASSERT_TRUE(until([&] { return control()->shownCoins() == kMax; }, 8));
    EXPECT_EQ(profile().level, kMax);
    // The balance is already full here, so the 150 of the bonus has to saturate as well.
    ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
    ASSERT_TRUE(until([&] { return GameControl::IsRewardedAfterWin; }, 2));
    const auto saved = SaveLoad::read(SaveLoad::filePath(*world)).data;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, kMax);
    EXPECT_EQ(saved->coins, kMax);
    EXPECT_EQ(control()->AllCoins, kMax);
}

TEST_F(LevelFlow, ABonusLevelPaysSevenCoinsPerEnemy) {
    startAtLevel(6);
    struct Bonus {
        int raised = 0;
        void hit(bool b) { raised += b ? 1 : 0; }
    } bonus;
    // Joined after the load but before GameControl comes on, so the one raise counted belongs to
    // that switch-on. The receiver is a local, so it leaves the shared event again once the wait
    // is over.
    EventController::isBonuceLevel.join(bonus, &Bonus::hit);
    ASSERT_TRUE(until([&] { return active("GameControl"); }, 1));
    EventController::isBonuceLevel.leave(bonus, &Bonus::hit);
    EXPECT_EQ(bonus.raised, 1);
    EXPECT_TRUE(control()->LevelBonuse);
    EXPECT_TRUE(active("GameControl/Canvas/Timer"));
    play();
    const int before = profile().coins;
    downAll();
    EXPECT_FALSE(active("GameControl/Canvas/Timer"));
    // Stops at the first change of the balance. Finding the full 60 there shows that the bonus is
    // paid in one piece and not step by step.
    ASSERT_TRUE(until([&] { return profile().coins != before; }, 6));
    // 8 enemies: a base of 56, counted in steps of 5 (11 steps), so 55 + 5.
    EXPECT_EQ(control()->CoinsBonuse, 56);
    EXPECT_EQ(profile().coins, before + 60);
    EXPECT_EQ(profile().level, 7);
}

TEST_F(LevelFlow, AKillDropsCoinsInABonusLevelOnly) {
    struct Case {
        int level;
        bool coins;
    };
    for (const Case c : {Case{6, true}, Case{2, false}}) {
        SCOPED_TRACE(c.level);
        freshData();
        startAtLevel(c.level);
        play();
        // In level 2 the wait has to run its full 0.5 s without finding a coin, so false is the
        // expected result there and not a timeout error.
        killEnemies(1);
        // The corpse drops them as it starts; they wait a second before flying.
        EXPECT_EQ(until([&] { return !world->findObjectsOfType<Money>().empty(); }, 0.5), c.coins);
    }
}

TEST_F(LevelFlow, TheBonusLevelsWanderersWalkRoundItsCentralBox) {
    startAtLevel(11);
    ASSERT_TRUE(until([&] { return active("Levels/Level11"); }, 1));
    frames(1);
    // The box is 3 x 3 cells at the centre of the lane (here taken as 2 x 2);
    // the mesh keeps an agent's radius off it.
    const auto inBox = [](Vec3 p, float margin) {
        return std::abs(p.x) < 1 + margin && std::abs(p.z) < 1 + margin;
    };
    // The straight line between these points runs through the centre, so a path of only two
    // corners would cross the box.
    const NavPath across = world->system<NavSystem>()->findPath({0, 0, -6}, {0, 0, 6});
    ASSERT_EQ(across.status, NavPathStatus::Complete);
    EXPECT_GT(across.corners.size(), 2u) << "round the box, not through it";
    for (const Vec3& c : across.corners)
        EXPECT_FALSE(inBox(c, 0.3f)) << c.x << "," << c.z;

    play();
    std::vector<Object*> wanderers = world->findAllWithTag("Ennemie");
    ASSERT_EQ(wanderers.size(), 10u);
    int inside = 0;
    // 600 frames are 10 s at 60 a second. The sum counts one for each wanderer on each frame, so
    // even a brief step inside makes it non-zero.
    for (int i = 0; i < 600; ++i) {
        frames(1);
        for (Object* w : wanderers)
            inside += inBox(w->transform().position(), -0.2f) ? 1 : 0;
    }
    EXPECT_EQ(inside, 0) << "frames with a wanderer inside the box";
}

// Being seen stops the time scale at 0, and the restart has to set it back to 1, or the reloaded
// scene would stand still.
TEST_F(LevelFlow, ALossFreezesTheGameAndRetryReloadsTheScene) {
    start();
    toLevelScene();
    play();
    EXPECT_FALSE(active("GameControl/Canvas/LoosePanel"));
    beSeen();
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(active("GameControl/Canvas/LoosePanel"));
    EXPECT_TRUE(control()->lost());
    // Frozen: the kill button lies under the loss panel.
    EXPECT_FALSE(tap("MovementController", "OnClickKillEvent").ok);
    // Real seconds, because game time does not advance at a scale of 0. The level staying at 2
    // shows that a loss saves no progress.
    realSeconds(1);
    EXPECT_EQ(profile().level, 2);
    ASSERT_TRUE(tap("GameControl", "RestartScene").ok);
    frames(2);
    EXPECT_EQ(world->activeScene(), 2);
    EXPECT_EQ(world->timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(level().LevelIndex, 2);
    EXPECT_FALSE(active("GameControl/Canvas/LoosePanel"));
}

TEST_F(LevelFlow, HoweverThePanelIsLeftTheWinPaysOnceAndItsPackageStepComesOnce) {
    enum class Way { nextAtOnce, nextWhileWaiting, nextAfterProgress, skinMenu, skinMenuCounting };
    struct Case {
        Way way;
        const char* name;
    };
    // Sums nbWatch over the special skins, so the test need not know which skin the bar works on:
    // one step lowers the sum by one.
    const auto packageSteps = [&] {
        int left = 0;
        for (const Skin& k : profile().skins->allSkins)
            if (k.type == SkinType::special)
                left += k.nbWatch;
        return left;
    };
    for (const Case c :
         {Case{Way::nextAtOnce, "Next at once"},
          Case{Way::nextWhileWaiting, "Next while the count waits"},
          Case{Way::nextAfterProgress, "Next after the progress screen"},
          Case{Way::skinMenu, "the skin menu in and out, then Next"},
          Case{Way::skinMenuCounting, "the skin menu during the count, then Next"}}) {
        SCOPED_TRACE(c.name);
        freshData();
        // With no ad of either kind ready, the rounds differ only in how the panel is left.
        winFirstLevel("rewarded=none,interstitial=none");
        const int stepsBefore = packageSteps();
        ASSERT_TRUE(until([&] { return active(kWin); }, 3));
        switch (c.way) {
            case Way::nextAtOnce:
                break;
            case Way::nextWhileWaiting:
                // 2 s after the panel is 3.5 s after the kill, still a second short of the count.
                realSeconds(2);
                break;
            case Way::nextAfterProgress:
                ASSERT_TRUE(until([&] { return control()->coinsCountedIn(); }, 5));
                break;
            case Way::skinMenu:
            case Way::skinMenuCounting:
                // The panel opens at 1.5 s, so 1 s more is 2.5 s after the kill, with the count
                // still waiting, and 3.2 s more is 4.7 s, in the middle of it.
                realSeconds(c.way == Way::skinMenu ? 1 : 3.2);
                manager().OpenSkinMenu();
                realSeconds(5);
                // The menu switches GameControl off, so only the screen's own switch can tell. It
                // stays off when the menu came before the count, although 5 s have passed: the
                // win's waits do not run on behind the menu.
                EXPECT_EQ(find("GameControl/Canvas/BGspecialProgress").activeSelf(),
                          c.way == Way::skinMenuCounting);
                manager().CloseSkinMenu();
                // The win goes on from where the menu stopped it.
                ASSERT_TRUE(until([&] { return control()->coinsCountedIn(); }, 5));
                EXPECT_TRUE(active("GameControl/Canvas/BGspecialProgress"));
                EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), "50");
                break;
        }
        ASSERT_TRUE(world->system<UiSystem>()->tapObject(find(std::string(kWin) + "/Next")).ok);
        ASSERT_TRUE(until([&] { return world->activeScene() == 3; }, 2));
        // The profile is read after the new scene has had its first frames, so a late second
        // payment from the old scene or the load would show.
        frames(2);
        EXPECT_EQ(profile().coins, 50);
        EXPECT_EQ(profile().level, 3);
        // The bar steps each time its screen is switched on, which the menu
        // does to the count's row a second time: only the coins are checked there.
        if (c.way != Way::skinMenuCounting) {
            EXPECT_EQ(packageSteps(), stepsBefore - 1) << "one step of the package bar per win";
        }
        const auto saved = SaveLoad::read(SaveLoad::filePath(*world)).data;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coins, 50);
        EXPECT_EQ(saved->level, 3);
    }
}

// The total is the 50 of the win plus the bonus of 150. The reward is a shared event, so the
// controller hears about videos that other screens asked for and has to ignore them once it has
// been paid.
TEST_F(LevelFlow, TheX3VideoPays150OnceEvenWhenASecondRewardArrives) {
    winFirstLevel("rewarded=ready,interstitial=ready,outcome=reward,duration=0");
    ASSERT_TRUE(until([&] { return control()->shownCoins() == 50; }, 6));
    EXPECT_TRUE(find(std::string(kWin) + "/Bonus").getComponent<Button>()->interactable);
    ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
    EXPECT_TRUE(control()->IsBonuseReward);
    ASSERT_TRUE(until([&] { return profile().coins != 50; }, 2));
    EXPECT_EQ(profile().coins, 200);
    EXPECT_TRUE(GameControl::IsRewardedAfterWin);
    // The controller's own amount has to move to 200 too, as the panel's "of 200" reports it.
    EXPECT_EQ(control()->CoinsBonuse, 200);
    EXPECT_EQ(text(std::string(kWin) + "/CoinsWin"), "0");
    EXPECT_EQ(text(std::string(kWin) + "/WinCoins"), "of 200");
    EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), "200");
    frames(1);
    EXPECT_EQ(world->find(std::string(kWin) + "/Bonus", true), nullptr);  // destroyed
    EXPECT_TRUE(active(std::string(kWin) + "/GreatJob"));

    // Another screen's video: its reward reaches the controller too, which
    // pays nothing more (the free coins pay their own, later).
    FreeCoin& other = world->createObject("OtherScreen").addComponent<FreeCoin>();
    frames(1);
    other.OnClick();
    // Waiting for the other screen's reward first makes the check after it meaningful: by then the
    // second reward has gone out, and the balance is still 200.
    ASSERT_TRUE(until([&] { return other.lastReward() != 0; }, 2));
    frames(2);
    EXPECT_EQ(profile().coins, 200);
    EXPECT_EQ(SaveLoad::read(SaveLoad::filePath(*world)).data->coins, 200);
}

TEST_F(LevelFlow, X3AtAnyMomentOfThePanelPays200InAllAndTheProgressScreenStillComes) {
    // At once, while the count waits, mid-count, after it.
    for (const double tapAt : {0.0, 1.5, 3.1, 3.3, 4.0}) {
        SCOPED_TRACE(testing::Message() << "x3 " << tapAt << " s after the panel opened");
        freshData();
        // A new log for each round, so the three raises expected below belong to this round's win
        // alone.
        RaiseLog wins(EventController::gameWin, world);
        winFirstLevel("rewarded=ready,interstitial=ready,outcome=reward,duration=0");
        ASSERT_TRUE(until([&] { return active(kWin); }, 3));
        realSeconds(tapAt);
        ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
        ASSERT_TRUE(until([&] { return GameControl::IsRewardedAfterWin; }, 2));
        EXPECT_EQ(profile().coins, 200);
        EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), "200");
        EXPECT_EQ(text(std::string(kWin) + "/CoinsWin"), "0") << "nothing left to count";
        EXPECT_EQ(text(std::string(kWin) + "/WinCoins"), "of 200");
        ASSERT_TRUE(until([&] { return active("GameControl/Canvas/BGspecialProgress"); }, 4));
        // Three times as long as the count, so a payment made at its start, in its course or at
        // its end would have arrived.
        realSeconds(1.5);
        EXPECT_EQ(profile().coins, 200) << "the count shows; it pays nothing more";
        EXPECT_EQ(text(std::string(kWin) + "/AllCoins"), "200");
        EXPECT_EQ(text(std::string(kWin) + "/CoinsWin"), "0");
        EXPECT_EQ(wins.times.size(), 3u);
        const auto saved = SaveLoad::read(SaveLoad::filePath(*world)).data;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coins, 200);
        EXPECT_EQ(saved->level, 3);
    }
}

// Closing the video early pays nothing but keeps IsBonuseReward set, so the next reward to arrive
// pays the bonus, whoever asked for it.
TEST_F(LevelFlow, AClosedX3VideoLeavesTheRequestSetForAnotherScreensReward) {
    winFirstLevel("rewarded=ready,interstitial=ready,outcome=close,duration=0");
    ASSERT_TRUE(until([&] { return control()->shownCoins() == 50; }, 6));
    ASSERT_TRUE(tap("GameControl", "GetBonuse").ok);
    realSeconds(1);
    EXPECT_EQ(profile().coins, 50);  // closed early: no reward
    EXPECT_TRUE(control()->IsBonuseReward);
    ASSERT_NE(world->find(std::string(kWin) + "/Bonus", true), nullptr);

    // Changed in the running game, so the request left by the closed video is still set when this
    // video pays: 50 + 150 gives 200.
    ASSERT_TRUE(ads().applySettings("outcome=reward"));
    FreeCoin& other = world->createObject("OtherScreen").addComponent<FreeCoin>();
    frames(1);
    other.OnClick();
    ASSERT_TRUE(until([&] { return profile().coins != 50; }, 1));
    EXPECT_EQ(profile().coins, 200);
    EXPECT_NE(other.lastReward(), 0) << "the screen that asked is paid as well";
}

// The button follows the ads while the panel is open: it is off with no video ready and comes on
// within two frames of one becoming ready.
TEST_F(LevelFlow, TheX3ButtonIsClickableOnlyWhileAVideoIsReady) {
    winFirstLevel("rewarded=none,interstitial=ready");
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    frames(1);
    EXPECT_FALSE(find(std::string(kWin) + "/Bonus").getComponent<Button>()->interactable);
    EXPECT_FALSE(tap("GameControl", "GetBonuse").ok);
    ASSERT_TRUE(ads().applySettings("rewarded=ready"));
    frames(2);
    EXPECT_TRUE(find(std::string(kWin) + "/Bonus").getComponent<Button>()->interactable);
}

// The interstitial opens only when no video was asked for and the special screen is closed. In
// each case the next level still loads.
TEST_F(LevelFlow, LeavingWithoutTheBonusAsksForAnInterstitialOnlyWhenNoVideoWasAsked) {
    struct Shows : AdsListener {
        int opened = 0;
        void onInterstitialOpened() override { ++opened; }
    };
    struct Case {
        bool askVideo;
        bool specialOpen;
        int opened;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "video " << c.askVideo << ", special " << c.specialOpen);
        freshData();
        // No video ready: asking for one leaves the interstitial gate open, so
        // only the controller's own rule can hold the interstitial back.
        winFirstLevel("rewarded=none,interstitial=ready");
        Shows shows;
        ads().addListener(shows);
        ASSERT_TRUE(until([&] { return active(kWin); }, 3));
        // Called directly, since with no video ready the button cannot be clicked and a tap would
        // fail.
        if (c.askVideo)
            control()->GetBonuse();
        SharedFlags::Topen = c.specialOpen;
        // The next-level button continues without the bonus, then loads on.
        ASSERT_TRUE(tap("GameControl", "ContiniueWithoutBonuseReward").ok);
        frames(3);
        // The listener is a local of this round, so it is removed before it goes out of scope; the
        // shared flag is reset for the same reason, so the next round does not inherit it.
        ads().removeListener(shows);
        SharedFlags::Topen = false;
        EXPECT_EQ(shows.opened, c.opened);
        EXPECT_EQ(world->activeScene(), 3);
    }
}

TEST_F(LevelFlow, TheNextLevelButtonEndsAOneLevelSkinTrial) {
    winFirstLevel();
    SharedFlags::nbtest = 1;
    SharedFlags::skinSetter = SkinHandle(profile().skins.asset, &profile().skins->allSkins.back());
    // Makes sure the trial skin is really set, or finding it empty at the end would prove nothing.
    ASSERT_NE(SharedFlags::skinSetter.get(), nullptr);
    ASSERT_TRUE(until([&] { return active(kWin); }, 3));
    ASSERT_TRUE(tap("GameControl", "LoadScene").ok);
    EXPECT_EQ(SharedFlags::nbtest, 0);
    EXPECT_EQ(SharedFlags::skinSetter.get(), nullptr);
}

// Each switch sets the blend time to 0.4 and restarts the 0.2 s wait. Opened at 0 and closed at
// 0.1 s, it goes back to 2.0 at 0.3 s: still 0.4 at 0.25 s and restored by 0.35 s.
TEST_F(LevelFlow, TheSkinMenuSoftensTheCameraUntil0_2sAfterTheLastSwitch) {
    start();
    toLevelScene();
    ASSERT_TRUE(until([&] { return active("GameControl"); }, 1));
    CameraBrain& brain = *find("Main Camera").getComponent<CameraBrain>();
    EXPECT_EQ(brain.defaultBlendTime, 2.0f);
    manager().OpenSkinMenu();
    EXPECT_FALSE(active("GameControl"));
    EXPECT_FALSE(active("Levels/Level2"));
    EXPECT_TRUE(active("SkinMenu"));
    EXPECT_EQ(brain.defaultBlendTime, 0.4f);
    realSeconds(0.1);
    manager().CloseSkinMenu();
    EXPECT_TRUE(active("GameControl"));
    EXPECT_TRUE(active("Levels/Level2"));
    EXPECT_FALSE(active("SkinMenu"));
    realSeconds(0.15);  // 0.25 s after the first call: the restarted routine still waits
    EXPECT_EQ(brain.defaultBlendTime, 0.4f);
    realSeconds(0.1);
    EXPECT_EQ(brain.defaultBlendTime, 2.0f);
}

}  // namespace
}  // namespace sl::game::test
