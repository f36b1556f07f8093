// The game controller on a small hand-built level: the kill count and its
// edge cases, the coin count arithmetic, the bonus countdown's end, key cards,
// teleports and the event discipline.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/event_controller.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/profile/save_load.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {
namespace {

// Drives a GameControl through the event bus on a level of one record and checks what it counts,
// pays and shows. level() starts the manager, builds the controller switched off, fills its
// references and only then switches it on. Tests raise kills, rewards or other events, let frames
// pass where a routine needs time, and read the texts, the panels and the profile singleton. Coins
// and level live in that singleton, so payments are measured against a balance read before the
// kills.
class ControllerFixture : public ProfileFixture {
protected:
    /// A level with one record, its manager started, and the controller's
    /// object switched on as the enable routine does.
    GameControl& level(int enemies, bool bonus, int index = 4) {
        start();
        Object& m = world->createObject("LevelManager");
        auto& manager = m.addComponent<LevelManager>();
        sl::game::Level record;
        record.LevelIndex = index;
        record.NbEnnemy = enemies;
        record.IsBonuceLevel = bonus;
        manager.Levels = {record};
        // The profile must point at the record's index before the next frame starts the manager.
        Singleton::_instance->level = index;
        frames(1);
        Object& c = world->createObject("GameControl");
        // Adding the component to an inactive object holds back its enable routine until the
        // texts, panels and cards below are set.
        c.setActive(false);
        auto& gc = c.addComponent<GameControl>();
        gc.EnnemieDieText = &textObject(c, "Kills");
        gc.AllennemieText = &textObject(c, "All");
        gc.CoinsWinText = &textObject(c, "CoinsWin");
        gc.AllCoinsText = &textObject(c, "AllCoins");
        gc.LevelTextIndex = &textObject(c, "Level");
        gc.CoinsBonusText = &textObject(c, "Bonus");
        // Panels and the timer begin hidden, so a test that finds one active knows the controller
        // switched it on. The player and the joystick begin active for the opposite reason: a
        // teleport has to hide them.
        gc.TmeRcanvas = &child(c, "Timer", false);
        gc.WinPanel = &child(c, "WinPanel", false);
        gc.BGspecialProgress = &child(c, "Progress", false);
        gc.TextRequired = &child(c, "TextRequired", false);
        gc.Player = &child(c, "Player", true);
        gc.JoysticsObject = &child(c, "Joystick", true);
        // This order fixes the indices the card test reads: 0 is red, 1 is blue, 2 is white.
        for (CardType type : {CardType::red, CardType::blue, CardType::white}) {
            Object& card = child(c, "Card" + std::to_string(static_cast<int>(type)), false);
            gc.cardImages.push_back({&card.addComponent<Image>(), type});
        }
        // Taken after the manager has started and just before the controller is enabled, so
        // handlers above this number come from switching the controller on.
        baseline = EventController::handlerCount();
        c.setActive(true);
        return gc;
    }

    Object& child(Object& parent, const std::string& name, bool active) {
        // The flag is set before the child joins its parent, so a child meant to be hidden is not
        // active in the tree even for a moment.
        auto o = world->createDetached(name);
        o->setActive(active);
        return parent.addChild(std::move(o));
    }
    Text& textObject(Object& parent, const std::string& name) {
        return child(parent, name, true).addComponent<Text>();
    }
    // The reports carry no enemy: the controller counts the events themselves.
    void kill(int n = 1) {
        for (int i = 0; i < n; ++i)
            EventController::ennemieDown.raise(nullptr);
    }

    std::size_t baseline = 0;
};

TEST_F(ControllerFixture, TheWinNeedsExactlyTheEnemyTotal) {
    GameControl& gc = level(0, false);
    kill(3);  // a level of 0 enemies: the count passes 0 before the test
    // Ten seconds at 60 frames a second give a delayed win time to show itself.
    frames(600);
    EXPECT_EQ(gc.NBkill, 3);
    EXPECT_EQ(Singleton::_instance->state, GameState::none);
    EXPECT_FALSE(gc.WinPanel->activeSelf());

    GameControl& two = level(2, false);
    kill(1);
    EXPECT_EQ(Singleton::_instance->state, GameState::none);
    EXPECT_EQ(two.EnnemieDieText->text, "1");
    // The state is read straight after the raise, so the win is set inside the event and not on a
    // later frame.
    kill(1);
    EXPECT_EQ(Singleton::_instance->state, GameState::win);
}

TEST_F(ControllerFixture, TheWinPaysTheCountsWholeStepsAtOnceAndTheCountShowsThemArriving) {
    struct Case {
        bool bonus;
        int enemies;
        // What the level earns: 50 on the plain level, and 7 per enemy on the bonus ones, so 12
        // enemies make 84.
        int base;
        // What reaches the balance once the base is rounded up to whole steps. For 84 the step is
        // 84 / 10 = 8; ten steps give only 80, so an eleventh brings it to 88.
        int paid;
    };
    // 50 in 10 steps of 5; 84 in 11 steps of 8 (88); 70 in 10 steps of 7; a
    // base under 10 has no step to count by and is paid as it is.
    for (const Case c : {Case{false, 3, 50, 50}, Case{true, 12, 84, 88}, Case{true, 10, 70, 70},
                         Case{true, 1, 7, 7}}) {
        SCOPED_TRACE(c.enemies);
        GameControl& gc = level(c.enemies, c.bonus);
        const int before = Singleton::_instance->coins;
        kill(c.enemies);
        // Long enough for the panel to open but short of the count, so the texts checked below
        // still show the old balance and the full payment.
        frames(60 * 2);  // win routine and the panel
        ASSERT_TRUE(gc.WinPanel->activeSelf());
        EXPECT_EQ(gc.CoinsBonuse, c.base);
        EXPECT_EQ(gc.CoinsBonusText->text, "+150") << "what the x3 video pays";
        // Paid with the next level, in one save; shown from the old balance.
        EXPECT_EQ(Singleton::_instance->coins, before + c.paid);
        const auto saved = SaveLoad::read(SaveLoad::filePath(*world)).data;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->coins, before + c.paid);
        EXPECT_EQ(saved->level, 5);
        EXPECT_EQ(gc.winPaid(), c.paid);
        EXPECT_EQ(gc.AllCoinsText->text, std::to_string(before));
        EXPECT_EQ(gc.CoinsWinText->text, std::to_string(c.paid)) << "all paid, none counted yet";
        frames(60 * 3);  // the count starts
        // 0.05 s frames: each 0.04 s wait of the count ends on the next frame.
        // What is left to count and the total add up to the balance throughout.
        for (int i = 0; i < 100; ++i) {
            // A hundred such frames last 5 s, far more than 11 steps need, so the later passes
            // also check that the count stops at zero.
            world->advance(0.05f);
            EXPECT_EQ(std::stoll(gc.CoinsWinText->text) + std::stoll(gc.AllCoinsText->text),
                      before + c.paid)
                << gc.CoinsWinText->text << " left, total " << gc.AllCoinsText->text;
            EXPECT_EQ(gc.CoinsWin, std::stoi(gc.CoinsWinText->text));
        }
        EXPECT_EQ(Singleton::_instance->coins, before + c.paid) << "nothing paid twice";
        EXPECT_EQ(gc.AllCoinsText->text, std::to_string(before + c.paid));
        EXPECT_EQ(gc.CoinsWinText->text, "0");
        EXPECT_EQ(gc.CoinsWin, 0);
    }
}

TEST_F(ControllerFixture, OnABonusLevelX3PaysTheBaseAnd150AndThePanelSaysSo) {
    GameControl& gc = level(12, true);
    // level() leaves these two references unset, so the other tests run the controller without
    // them.
    gc.WinCoinsText = &textObject(gc.object(), "WinCoins");
    gc.AddBonuse = &child(gc.object(), "Bonus", true).addComponent<Button>();
    const int before = Singleton::_instance->coins;
    kill(12);
    frames(60 * 2);  // the panel is up, the count not yet
    EXPECT_EQ(gc.CoinsBonusText->text, "+150");
    EXPECT_EQ(gc.WinCoinsText->text, "of 88");
    // The request goes first and the reward event answers it. The 150 is added to the 88 already
    // paid, giving 238, and the total text jumps to the new balance without waiting for the count.
    gc.GetBonuse();
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(Singleton::_instance->coins, before + 88 + 150);
    EXPECT_EQ(gc.CoinsBonuse, 88 + 150);
    EXPECT_EQ(gc.winPaid(), 88 + 150);
    EXPECT_EQ(gc.WinCoinsText->text, "of 238");
    EXPECT_EQ(gc.AllCoinsText->text, std::to_string(before + 238));
    EventController::videoRewarded.raise(true);  // a second reward pays nothing
    frames(60 * 3);
    EXPECT_TRUE(gc.BGspecialProgress->activeSelf()) << "the win goes on to its progress screen";
    EXPECT_EQ(Singleton::_instance->coins, before + 238);
    EXPECT_EQ(gc.AllCoinsText->text, std::to_string(before + 238));
    EXPECT_EQ(gc.CoinsWinText->text, "0");
}

TEST_F(ControllerFixture, TheEndOfABonusCountdownWinsWhateverTheKills) {
    struct Wins {
        int n = 0;
        void hit() { ++n; }
    } wins;
    GameControl& gc = level(6, true, 6);
    EXPECT_TRUE(gc.TmeRcanvas->activeSelf());
    EventController::gameWin.join(wins, &Wins::hit);
    // Two kills out of six cannot win by count, so the win below comes from the countdown's end
    // alone.
    kill(2);
    EventController::levelBonuseFinished.raise();
    EXPECT_EQ(wins.n, 2);  // the bonus end, then the level-completed start
    EXPECT_EQ(Singleton::_instance->level, 7);
    EXPECT_EQ(gc.CoinsBonuse, 42);  // 7 per enemy of the level, not per kill
    frames(60 * 5);
    // The listener is a local of this test, so it leaves the event before it goes out of scope.
    EventController::gameWin.leave(wins, &Wins::hit);
    // One more raise arrives during the 300 frames. A single bonus win therefore raises gameWin
    // three times, and whatever listens must bear the repeats.
    EXPECT_EQ(wins.n, 3);
    EXPECT_TRUE(gc.WinPanel->activeSelf());
}

TEST_F(ControllerFixture, TheLastBonusEnemyDownHidesTheCountdown) {
    GameControl& gc = level(2, true);
    kill(2);
    EXPECT_FALSE(gc.TmeRcanvas->activeSelf());
    EXPECT_EQ(Singleton::_instance->state, GameState::win);
}

TEST_F(ControllerFixture, KeyCardsAndTheirNotice) {
    GameControl& gc = level(2, false);
    EventController::cardRequired.raise(true);
    EXPECT_TRUE(gc.TextRequired->activeSelf());
    EventController::hasACard.raise(CardType::blue);
    // Picking up a card clears the notice by itself; no cardRequired event with false is raised.
    EXPECT_FALSE(gc.TextRequired->activeSelf());
    EXPECT_FALSE(gc.cardImages[0].Card->object().activeSelf());
    EXPECT_TRUE(gc.cardImages[1].Card->object().activeSelf());
    EXPECT_FALSE(gc.cardImages[2].Card->object().activeSelf());
}

TEST_F(ControllerFixture, ATeleportHidesThePlayerAndPutsHimAtTheExit) {
    GameControl& gc = level(2, false);
    Object& exit = world->createObject("Exit");
    // The exit is both moved and turned, so the checks below show that the player takes its
    // heading as well as its place.
    exit.transform().setPositionAndRotation({4, 0, -2}, Quat::euler({0, 45, 0}));
    EventController::enterTeleport.raise(nullptr);
    EXPECT_FALSE(gc.Player->activeSelf());
    EXPECT_FALSE(gc.JoysticsObject->activeSelf());
    EventController::leftTeleport.raise(nullptr, &exit.transform());
    EXPECT_TRUE(gc.Player->activeSelf());
    EXPECT_TRUE(gc.JoysticsObject->activeSelf());
    EXPECT_FLOAT_EQ(gc.Player->transform().position().x, 4);
    EXPECT_NEAR(gc.Player->transform().rotation().eulerAngles().y, 45, 1e-3);
}

TEST_F(ControllerFixture, DisablingLeavesEveryEventItJoined) {
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus);
        GameControl& gc = level(2, bonus);
        // The countdown's event is joined on bonus levels only, so the handlers to undo differ
        // between the two passes.
        EXPECT_EQ(EventController::levelBonuseFinished.count(), bonus ? 1u : 0u);
        EXPECT_GT(EventController::handlerCount(), baseline);
        // This controller is off before the next pass calls level(), which takes a fresh baseline.
        gc.object().setActive(false);
        EXPECT_EQ(EventController::handlerCount(), baseline);
    }
}

TEST_F(ControllerFixture, TheLevelTextAndCoinsFollowTheProfile) {
    GameControl& gc = level(2, false, 9);
    EXPECT_EQ(gc.LevelTextIndex->text, "Level 9");
    EXPECT_EQ(gc.AllennemieText->text, "/2");
    EXPECT_EQ(gc.EnnemieDieText->text, "0");
    Singleton::_instance->coins = 321;
    // Changing the coins is followed by a save, and the controller's own copy is up to date when
    // that call returns, with no frame in between.
    Singleton::_instance->save();
    EXPECT_EQ(gc.AllCoins, 321);
}

}  // namespace
}  // namespace sl::game::test
