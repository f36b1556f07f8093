// Free coins for a video and the win bonus counter: what they pay, in which
// steps, and that coins earned meanwhile are kept.
#include <gtest/gtest.h>

#include "game/rewards/bonuse_controller.h"
#include "game/rewards/free_coin.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace sl::game::test {
namespace {

class FreeCoinTest : public RewardsFixture {
protected:
    // Builds a profile and a fully wired button for one ads setting. The ads setting comes first
    // so that it already applies when the button starts, and the frames at the end let the
    // component start and update before a test clicks it.
    FreeCoin& button(const std::string& ads, int coins = 0) {
        wrapper(ads);
        makeProfile(coins);
        Object& o = world.createObject("FreeCoin");
        text = &o.addComponent<Text>();
        timeline = &world.createObject("TimeLine");
        // Begins hidden, so a test that sees it active knows that the reward showed it.
        timeline->setActive(false);
        watch = &o.addComponent<Button>();
        auto& f = o.addComponent<FreeCoin>();
        f.CoinsText = text;
        f.TimeLine = timeline;
        f._watchButton = watch;
        frames(3);
        return f;
    }
    // Point into objects owned by the world and are replaced by each call of button(), so they
    // always belong to the latest one.
    Text* text = nullptr;
    Object* timeline = nullptr;
    Button* watch = nullptr;
};

TEST_F(FreeCoinTest, ClosedOrFailedVideosPayNothingAndClearTheRequest) {
    for (const char* ads :
         {"rewarded=ready,outcome=close,duration=0", "rewarded=ready,outcome=fail,duration=0",
          "rewarded=ready,outcome=reward,order=close-first,duration=0"}) {
        SCOPED_TRACE(ads);
        FreeCoin& f = button(ads, 30);
        f.OnClick();
        // Longer than the 1.5 s delay before a count, so a payment wrongly under way would have
        // begun to show.
        realSeconds(3);
        EXPECT_EQ(profile().coins, 30);
        EXPECT_FALSE(f.videoRequested());
        // Clears away this button so that the next case builds its own.
        startOver(f.object());
    }
}

TEST_F(FreeCoinTest, AWatchedVideoPaysFiftyToTwoHundredFiftyInTwentySteps) {
    FreeCoin& f = button("rewarded=ready,outcome=reward,duration=0", 10);
    EXPECT_TRUE(watch->interactable);
    f.OnClick();
    frames(3);
    const int reward = f.lastReward();
    EXPECT_GE(reward, 50);
    EXPECT_LE(reward, 250);
    EXPECT_TRUE(timeline->activeSelf());
    realSeconds(1.45);
    EXPECT_EQ(profile().coins, 10) << "the count starts 1.5 s after the reward";
    realSeconds(1.5);
    // Integer division makes the step too small to finish in exactly twenty, and the step count is
    // rounded up. A reward of 59 has a step of 2 and needs 30 steps, which pay 60.
    const int step = reward / 20;
    const int steps = (reward + step - 1) / step;
    EXPECT_EQ(profile().coins, 10 + step * steps);
    EXPECT_EQ(text->text, std::to_string(profile().coins));
    EXPECT_FALSE(timeline->activeSelf());
}

TEST_F(FreeCoinTest, ARewardIsSavedStepByStepAndRoundsUpToItsStep) {
    struct Case {
        int reward, step, steps, paid;
    };
    // The last step is paid in full: 250 / 20 gives 12, 20 steps make 240, and the 21st brings the
    // total to 252.
    for (const Case c : {Case{50, 2, 25, 50}, Case{59, 2, 30, 60}, Case{250, 12, 21, 252}}) {
        SCOPED_TRACE(c.reward);
        FreeCoin& f = button("rewarded=ready", 0);
        profile().coins = 0;
        profile().save();
        // Read after the preparing save, so only the saves of the count itself are included, one
        // for each step.
        const int before = saves.saves;
        f.PayReward(c.reward);
        realSeconds(1.5 + 0.06 * (c.steps + 2));  // a 0.04 s wait takes 3 frames
        EXPECT_EQ(profile().coins, c.paid);
        EXPECT_EQ(saves.saves - before, c.steps);
        startOver(f.object());
    }
}

TEST_F(FreeCoinTest, CoinsEarnedDuringTheCountAreKept) {
    FreeCoin& f = button("rewarded=none", 100);
    f.OnClick();  // takes the balance of the click (no video comes)
    f.PayReward(50);
    realSeconds(1.6);
    profile().coins += 500;  // another screen pays meanwhile
    profile().save();
    realSeconds(1.5);
    // 100 + 500 + 50. A count that wrote back the balance taken at the click would end at 150 and
    // lose the 500 coins.
    EXPECT_EQ(profile().coins, 650);
}

TEST_F(FreeCoinTest, AFalseAnswerBeforeATrueOnePaysNothing) {
    FreeCoin& f = button("rewarded=ready", 0);
    f.ShowVideo();
    EventController::videoRewarded.raise(false);
    // The false answer has already ended the request, so this one finds nothing to pay.
    EventController::videoRewarded.raise(true);
    realSeconds(3);
    EXPECT_EQ(profile().coins, 0);
    EXPECT_EQ(f.lastReward(), 0);
}

TEST_F(FreeCoinTest, WithoutAVideoTheButtonIsOff) {
    button("rewarded=none");
    frames(2);
    EXPECT_FALSE(watch->interactable);
}

class BonuseTest : public RewardsFixture {
protected:
    BonuseController& counter(int coins) {
        makeProfile(coins);
        Object& o = world.createObject("Bonus");
        text = &o.addComponent<Text>();
        auto& b = o.addComponent<BonuseController>();
        b.CoinsText = text;
        return b;
    }
    Text* text = nullptr;
};

TEST_F(BonuseTest, ThreeTimesTheBaseIsCountedInFiftyStepsAndPaidOnceAtTheEnd) {
    BonuseController& b = counter(20);
    const int before = saves.saves;
    // The base is tripled to 150 and split into 50 steps of 3. The display goes from 20 to 170,
    // but the profile gets the 150 added to its balance at the end, so the 7 coins paid meanwhile
    // stay: 20 + 7 + 150 = 177.
    b.InitCoins(50);
    EXPECT_EQ(text->text, "20");
    realSeconds(1.6);
    EXPECT_GT(b.displayedCoins(), 20);
    EXPECT_EQ(profile().coins, 20) << "the profile is written once, at the end";
    profile().coins += 7;  // paid meanwhile by another screen
    realSeconds(1.5);
    EXPECT_EQ(b.coinsToCount(), 0);
    EXPECT_EQ(b.displayedCoins(), 170);
    EXPECT_EQ(profile().coins, 177);
    EXPECT_EQ(saves.saves - before, 1);
}

TEST_F(BonuseTest, ABonusUnderFiftyCoinsHasNoStepAndPaysNothing) {
    BonuseController& b = counter(0);
    // 48 / 50 is 0 in integer division, so the count never moves and the 48 coins remain to be
    // counted.
    b.InitCoins(16);  // 48: step 0
    // About 21.6 s: the delay, 1001 waits of 0.02 s and a little more, far beyond the end of a
    // normal count.
    realSeconds(1.5 + 0.02 * 1001 + 0.1);
    EXPECT_EQ(profile().coins, 0);
    EXPECT_EQ(b.coinsToCount(), 48);
}

TEST_F(BonuseTest, TheCountWaitsWhileTheGameIsFrozen) {
    BonuseController& b = counter(0);
    b.InitCoins(50);
    world.setTimeScale(0);
    // Real time passes while the scaled time that the count waits on stands still, so even the
    // delay does not run out.
    realSeconds(3);
    EXPECT_EQ(b.displayedCoins(), 0);
    world.setTimeScale(1);
    realSeconds(3);
    EXPECT_EQ(profile().coins, 150);
}

}  // namespace
}  // namespace sl::game::test
