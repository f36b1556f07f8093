// The lucky wheel: free spins and their countdown on the wall clock, video
// spins and their period, the turn, and payment on confirmation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "game/profile/save_load.h"
#include "game/rewards/wheel_rules.h"
#include "tests/game/rewards/rewards_fixture.h"

namespace sl::game::test {
namespace {

// Drives the wheel screen with a profile and the advert wrapper, and compares what the player sees
// with what the profile holds. Making the screen's root active opens it, and that is when the
// wheel reads the stored dates and decides which spins are available. Two clocks run apart: the
// wall clock moves only when a test sets it, while frames and realSeconds drive the turn, the
// countdown's ticks and the videos. A spin goes from the click through the turn to a waiting
// result, and its coins reach the profile only at Ok.
class SpinTest : public RewardsFixture {
protected:
    /// The wrapper (videos ready, answered at once), a profile with `coins`, the wheel.
    WheelScreen open(int coins = 0,
                     const std::string& ads = "rewarded=ready,outcome=reward,duration=0") {
        wrapper(ads);
        makeProfile(coins);
        WheelScreen w = makeWheel();
        // The screen was built inactive, so the wheel first runs here, with the wrapper and the
        // profile already in place.
        w.root->setActive(true);
        frames(1);
        return w;
    }
    /// A free spin confirmed; returns the prize paid.
    int freeSpin(WheelScreen& w) {
        w.spin->click();
        waitForResult(w);
        w.spin->Ok();
        // The index outlives Ok, so the prize can still be looked up after it was paid.
        return wheel::kPrizes[static_cast<std::size_t>(w.spin->prizeIndex())];
    }
    /// The profile's spinDate as written now.
    std::string written(DateTime t) { return platform().culture().format(t); }
};

TEST_F(SpinTest, AFreeSpinPaysItsPrizeOnceOnConfirmAndWritesTheTimeInTheCulturesForm) {
    WheelScreen w = open(100);
    EXPECT_TRUE(w.spin->freeSpinAvailable());
    EXPECT_TRUE(w.free->interactable);
    EXPECT_EQ(w.coins->text, "100");

    w.spin->Ok();  // nothing waits: no prize before a spin
    EXPECT_EQ(profile().coins, 100);

    w.spin->click();
    // The click hides the close button, so the screen cannot be left that way during the turn; Ok
    // brings it back.
    EXPECT_FALSE(w.close->activeSelf());
    frames(1);
    EXPECT_FALSE(w.free->interactable);
    waitForResult(w);
    // The landing differs from run to run, so the expected sums are built from the index the wheel
    // reports.
    const int prize = wheel::kPrizes[static_cast<std::size_t>(w.spin->prizeIndex())];
    EXPECT_TRUE(w.money->activeSelf());
    EXPECT_EQ(w.prize->text, "+" + std::to_string(prize));
    EXPECT_EQ(profile().coins, 100) << "the display runs ahead; the profile waits for Ok";
    realSeconds(2);
    EXPECT_EQ(w.spin->displayedCoins(), 100 + prize);
    EXPECT_EQ(w.coins->text, std::to_string(100 + prize));

    // Seven seconds pass on the wall clock between the click and Ok, so 10:00:07 in spinDate shows
    // that the period starts at the confirmation and not at the click.
    wallTime = DateTime(2026, 3, 1, 10, 0, 7, DateTime::Kind::Local);
    w.spin->Ok();
    EXPECT_EQ(profile().coins, 100 + prize);
    EXPECT_TRUE(w.close->activeSelf());
    EXPECT_EQ(profile().spinDate, "03/01/2026 10:00:07");
    EXPECT_TRUE(w.timeobj->activeSelf());
    w.spin->Ok();  // a second press pays nothing more
    w.spin->Ok();
    EXPECT_EQ(profile().coins, 100 + prize);
    EXPECT_FALSE(w.spin->freeSpinAvailable());
}

// Takes three free spins: the first waits with the screen closed in between, the second with it
// open, and the third shows that the countdown was set back. The wall clock stands still during
// realSeconds, so only moveClock brings a spin closer to being due.
TEST_F(SpinTest, TheFreeSpinComesBackAtExactlyFourHoursWhetherTheScreenStaysOpenOrNot) {
    WheelScreen w = open();
    freeSpin(w);
    realSeconds(1.1);
    EXPECT_EQ(w.date->text, "3:59:59");

    // Closed and reopened before the period is over: the countdown carries on.
    w.root->setActive(false);
    moveClock(TimeSpan(3, 59, 59));
    w.root->setActive(true);
    frames(1);
    EXPECT_FALSE(w.spin->freeSpinAvailable());
    EXPECT_FALSE(w.free->interactable);
    // Four hours less 3:59:59 leaves 0:00:01, and opening takes the first tick at once, so the
    // clock already stands at zero although the spin is not yet due.
    EXPECT_EQ(w.spin->countdownClock().timeOfDay(), TimeSpan(0, 0, 0)) << "one second left";

    // Closed, and reopened at exactly four hours: available at once.
    w.root->setActive(false);
    moveClock(TimeSpan(0, 0, 1));
    w.root->setActive(true);
    frames(1);
    EXPECT_TRUE(w.spin->freeSpinAvailable());
    EXPECT_TRUE(w.free->interactable);

    // Spun again, and left open while the clock moves on: ready after a tick.
    freeSpin(w);
    // The countdown on screen has barely begun, so the spin can only be found due by a tick that
    // looks at the wall clock again.
    moveClock(TimeSpan(4, 0, 0));
    realSeconds(1.1);
    EXPECT_TRUE(w.spin->freeSpinAvailable());
    EXPECT_EQ(w.date->text, "tourne");
    EXPECT_FALSE(w.timeobj->activeSelf());

    // The next countdown after one ran down on screen starts from 4 hours again.
    freeSpin(w);
    realSeconds(1.1);
    EXPECT_EQ(w.date->text, "3:59:59");
}

// One of the four hours has passed at the opening, so three are left. Subtracting the times of day
// without their dates would give minus 23 hours instead.
TEST_F(SpinTest, ASpinAtHalfPastElevenOpenedAtHalfPastMidnightCountsThreeHoursDown) {
    wrapper("rewarded=ready,duration=0");
    setNow(DateTime(2026, 3, 2, 0, 30, 0, DateTime::Kind::Local));
    Singleton& p = makeProfile();
    // The stored text begins 03/01/2026, which read day first is 3 January. Both readings are
    // past, and the later one, 1 March, counts.
    p.spinDate = written(DateTime(2026, 3, 1, 23, 30, 0));
    p.save();
    WheelScreen w = makeWheel();
    w.root->setActive(true);
    EXPECT_FALSE(w.spin->freeSpinAvailable());
    // 03:00:00 of the next day, less the first tick taken at once.
    EXPECT_EQ(w.spin->countdownClock(), DateTime(2000, 1, 2, 2, 59, 59));
    realSeconds(1.05);
    // After a little over a second the label shows the value the clock held right after opening.
    EXPECT_EQ(w.date->text, "2:59:59");
    EXPECT_TRUE(w.timeobj->activeSelf());
}

TEST_F(SpinTest, ASpinDateNoCultureReadsCountsAsNeverSpunAndIsKept) {
    wrapper("rewarded=ready,duration=0");
    Singleton& p = makeProfile();
    // The first text has dashes and no seconds, the second a month 13, and the third is no date at
    // all.
    for (const char* stored : {"2026-03-01 09:00", "31.13.2026 10:00:00", "soon"}) {
        SCOPED_TRACE(stored);
        p.spinDate = stored;
        p.save();
        // The capture starts before the screen opens, because the stored text is read, and the
        // message logged, on opening.
        LogCapture log;
        WheelScreen w = makeWheel();
        w.root->setActive(true);
        EXPECT_TRUE(w.spin->freeSpinAvailable());
        EXPECT_TRUE(log.contains("no culture reads spinDate"));
        EXPECT_EQ(profile().spinDate, stored) << "left as it was until the next free spin";
        // Each row needs a wheel that opens for the first time, so the old screen goes before the
        // next one is built.
        world.destroy(*w.root);
        frames(1);
    }
}

TEST_F(SpinTest, NeverSpunOffersTheFreeSpinWhateverTheClockSays) {
    wrapper("rewarded=ready,duration=0");
    makeProfile();
    // Before the date the countdown's clock starts from, too.
    for (const DateTime at : {DateTime(1990, 1, 1, 12, 0, 0), DateTime(1999, 12, 31, 23, 0, 0),
                              DateTime(1900, 1, 1, 0, 0, 0), DateTime(2026, 3, 1, 10, 0, 0)}) {
        SCOPED_TRACE(written(at));
        setNow(at);
        WheelScreen w = makeWheel();
        w.root->setActive(true);
        frames(1);
        EXPECT_TRUE(w.spin->freeSpinAvailable());
        EXPECT_TRUE(w.free->interactable);
        EXPECT_FALSE(w.timeobj->activeSelf());
        // An empty date means never spun. If opening the screen wrote one, a first look would
        // start a wait.
        EXPECT_EQ(profile().spinDate, "");
        world.destroy(*w.root);
        frames(1);
    }
}

// A spin date in the future is replaced by the time of the first opening, and later openings keep
// that time. Were it replaced at each opening, a player who looks in often would never reach the
// end of the four hours.
TEST_F(SpinTest, ALastSpinLaterThanNowWaitsOnePeriodFromWhenItIsFirstSeenHoweverOftenReopened) {
    wrapper("rewarded=ready,duration=0");
    Singleton& p = makeProfile();
    // The clock was put back by more than a day (the 13th: no culture reads
    // it as another date).
    setNow(DateTime(2026, 3, 13, 10, 0, 0, DateTime::Kind::Local));
    // 13 March 10:00 plus 30 hours is 14 March 16:00. Left as it is, the date would hold the spin
    // back for 34 hours instead of four.
    p.spinDate = written(wallTime + TimeSpan(30, 0, 0));
    p.save();
    WheelScreen w = makeWheel();
    struct Opening {
        TimeSpan after;  // since the first opening
        bool available;
    };
    const DateTime first = wallTime;
    for (const Opening o : {Opening{TimeSpan(0, 0, 0), false}, Opening{TimeSpan(2, 0, 0), false},
                            Opening{TimeSpan(3, 59, 0), false}, Opening{TimeSpan(4, 0, 0), true},
                            Opening{TimeSpan(5, 0, 0), true}}) {
        SCOPED_TRACE(written(first + o.after));
        setNow(first + o.after);
        w.root->setActive(true);
        frames(1);
        EXPECT_EQ(w.spin->freeSpinAvailable(), o.available);
        EXPECT_EQ(profile().spinDate, written(first)) << "counted from the first sight, saved";
        // The file is read as well, because a date moved only in memory would be lost with the
        // run.
        EXPECT_EQ(SaveLoad::read(SaveLoad::filePath(world)).data->spinDate, written(first));
        EXPECT_EQ(w.timeobj->activeSelf(), !o.available);
        w.root->setActive(false);
    }
}

TEST_F(SpinTest, AStaleCountdownGoesWhenTheFreeSpinIsBackOnReopening) {
    WheelScreen w = open();
    freeSpin(w);
    realSeconds(3.1);
    EXPECT_EQ(w.date->text, "3:59:57");
    w.root->setActive(false);
    // The period ends while the screen is closed, so no tick is there to clear the panel; opening
    // has to do it.
    moveClock(TimeSpan(4, 0, 0));
    w.root->setActive(true);
    frames(2);
    EXPECT_TRUE(w.spin->freeSpinAvailable());
    EXPECT_FALSE(w.timeobj->activeSelf()) << "no frozen countdown under the free spin";
    EXPECT_EQ(w.date->text, "tourne");
}

TEST_F(SpinTest, EveryLandingIsOneOfTheFirstSixSegmentsAndTheWheelStopsOnIt) {
    WheelScreen w = open();
    std::set<int> seen;
    int paid = 0;
    for (int i = 0; i < 60; ++i) {
        w.spin->click();
        // Long frames: five physics steps each, and the slow steps one a frame.
        ASSERT_TRUE(until([&] { return frames(1, 0.1f), w.spin->resultWaiting(); }, 60));
        const int choix = w.spin->prizeIndex();
        ASSERT_GE(choix, 0);
        ASSERT_LT(choix, wheel::kDrawnSegments);
        seen.insert(choix);
        const float z = w.spin->object().transform().localEulerAngles().z;
        // Each of the eight segments is 45 degrees wide, so index 3 must stop at 135 and index 5
        // at 225.
        const float expected = std::fmod(choix * 45.0f, 360.0f);
        // The remainder folds the difference into -180 to 180, so an angle of 359.99 against an
        // expected 0 counts as 0.01 off and not as a full round.
        EXPECT_NEAR(std::remainder(z - expected, 360.0f), 0.0f, 0.05f) << "choix " << choix;
        paid += wheel::kPrizes[static_cast<std::size_t>(choix)];
        w.spin->Ok();
        // Makes the next free spin due. The twelve frames of 0.1 s that follow last 1.2 s, long
        // enough for a countdown tick to notice it.
        moveClock(TimeSpan(4, 0, 0));
        frames(12, 0.1f);
        ASSERT_TRUE(w.spin->freeSpinAvailable());
    }
    // If the six come up equally often, the chance that one is still missing after 60 spins is
    // about 1 in 9,000.
    EXPECT_EQ(seen.size(), 6u) << "all six drawn segments come up in 60 spins";
    EXPECT_EQ(profile().coins, paid);
}

// The count drops at the click, before the advert answers, and is not given back. The wheel turns
// only when the reward arrives before the close; the other outcomes end the request and return the
// close button.
TEST_F(SpinTest, AVideoSpinCostsOneAtTheClickWhateverTheVideoDoes) {
    struct Case {
        const char* ads;
        bool spins;
    };
    for (const Case c : {Case{"rewarded=ready,outcome=reward,order=reward-first", true},
                         Case{"rewarded=ready,outcome=reward,order=close-first", false},
                         Case{"rewarded=ready,outcome=close", false},
                         Case{"rewarded=ready,outcome=fail", false}}) {
        SCOPED_TRACE(c.ads);
        WheelScreen w = open();
        ASSERT_TRUE(sdk().applySettings(std::string(c.ads) + ",duration=0"));
        profile().AdsSpinVideo = 5;  // the data folder is the previous case's
        profile().save();
        frames(1);
        ASSERT_TRUE(w.daily->interactable);
        EXPECT_EQ(w.videoText->text, "5 DAILY SPIN");
        // The setup above saves too, so only the difference across the click is compared.
        const int before = saves.saves;
        w.spin->OnclickVideo();
        EXPECT_EQ(profile().AdsSpinVideo, 4);
        EXPECT_EQ(saves.saves, before + 1);
        EXPECT_FALSE(w.close->activeSelf());
        // The videos last zero seconds, so four frames are enough for the answer to arrive and be
        // acted on.
        frames(4);
        EXPECT_EQ(w.spin->spinning(), c.spins);
        EXPECT_FALSE(w.spin->videoRequested());
        EXPECT_EQ(w.close->activeSelf(), !c.spins) << "no spin: the player can leave";
        EXPECT_EQ(w.videoText->text, "4 DAILY SPIN");
        if (c.spins) {
            waitForResult(w);
            w.spin->Ok();
            EXPECT_TRUE(w.spin->freeSpinAvailable()) << "a video spin leaves the free one";
            EXPECT_TRUE(profile().spinDate.empty());
        }
        startOver(*w.root);
    }
}

TEST_F(SpinTest, WithoutAVideoTheClickStillCostsOneAndGivesTheCloseButtonBack) {
    WheelScreen w = open(0, "rewarded=none");
    EXPECT_FALSE(w.daily->interactable);
    w.spin->OnclickVideo();  // a call that gets through anyway
    EXPECT_EQ(profile().AdsSpinVideo, 4);
    EXPECT_TRUE(w.close->activeSelf());
    EXPECT_FALSE(w.spin->videoRequested());

    // A free spin asked for while none is due gives the close button back too.
    freeSpin(w);
    // The free spin was used just above, so this click finds none due. It must show the close
    // button again, or the player would be stuck on the screen.
    w.spin->click();
    EXPECT_TRUE(w.close->activeSelf());
    EXPECT_FALSE(w.spin->spinning());
}

TEST_F(SpinTest, NoVideoSpinsLeftLeavesTheButtonOffAndCostsNothing) {
    WheelScreen w = open();
    profile().AdsSpinVideo = 0;
    frames(1);
    EXPECT_FALSE(w.daily->interactable);
    EXPECT_EQ(w.videoText->text, "0 DAILY SPIN");
    // At zero the call ends before the charge; otherwise the count would fall to -1.
    w.spin->OnclickVideo();
    EXPECT_EQ(profile().AdsSpinVideo, 0);
    frames(3);
    EXPECT_FALSE(w.spin->spinning());
    profile().AdsSpinVideo = 9;  // not a count the button shows
    frames(1);
    EXPECT_EQ(w.videoText->text, "0 DAILY SPIN");
}

TEST_F(SpinTest, TheVideoSpinsComeBackWhenTheScreenOpensMoreThanADayAfterThePeriodBegan) {
    wrapper("rewarded=ready,duration=0");
    Singleton& p = makeProfile();
    p.AdsSpinVideo = 0;
    p.save();
    WheelScreen w = makeWheel();
    w.root->setActive(true);  // a fresh profile's zero date: a new period at once
    EXPECT_EQ(profile().AdsSpinVideo, 5);
    EXPECT_EQ(profile().AdsspinDate, wallTime);

    struct Step {
        TimeSpan after;
        int left;
    };
    // With one spin left, an untouched count and a refill to five can be told apart.
    profile().AdsSpinVideo = 1;
    // The spans add up: the first step lands exactly 24 hours after the period began and changes
    // nothing, the second lands one second later and refills. A day must be exceeded here, while
    // the free spin is due at exactly four hours.
    for (const Step s : {Step{TimeSpan(24, 0, 0), 1}, Step{TimeSpan(0, 0, 1), 5}}) {
        w.root->setActive(false);
        moveClock(s.after);
        w.root->setActive(true);
        EXPECT_EQ(profile().AdsSpinVideo, s.left);
    }
}

TEST_F(SpinTest, AVideoPeriodThatStartsLaterThanNowCountsFromWhenItIsFirstSeen) {
    wrapper("rewarded=ready,duration=0");
    Singleton& p = makeProfile();
    // All five used with the clock four years ahead.
    p.AdsspinDate = DateTime(2030, 3, 1, 10, 0, 0, DateTime::Kind::Local);
    p.AdsSpinVideo = 0;
    p.save();
    WheelScreen w = makeWheel();
    const DateTime first = wallTime;
    struct Opening {
        TimeSpan after;
        int left;
    };
    for (const Opening o : {Opening{TimeSpan(0, 0, 0), 0}, Opening{TimeSpan(12, 0, 0), 0},
                            Opening{TimeSpan(24, 0, 0), 0}, Opening{TimeSpan(24, 0, 1), 5}}) {
        SCOPED_TRACE(written(first + o.after));
        setNow(first + o.after);
        w.root->setActive(true);
        frames(1);
        EXPECT_EQ(profile().AdsSpinVideo, o.left);
        EXPECT_LE(profile().AdsspinDate, wallTime);
        w.root->setActive(false);
    }
}

TEST_F(SpinTest, AnAnswerForAClosedWheelIsNotHeardAndTheRequestDoesNotOutliveIt) {
    WheelScreen w = open(0, "rewarded=ready,outcome=reward,duration=2");
    w.spin->OnclickVideo();
    frames(2);
    w.root->setActive(false);  // closed while the video plays
    // The video lasts two seconds, so its answer comes while the wheel is inactive.
    realSeconds(3);
    w.root->setActive(true);
    frames(1);
    EXPECT_FALSE(w.spin->spinning());
    // A request still pending here would let the next reward, asked for by any screen, turn the
    // wheel.
    EXPECT_FALSE(w.spin->videoRequested());
    // Another screen's reward later pays no spin here.
    EventController::videoRewarded.raise(true);
    EXPECT_FALSE(w.spin->spinning());
}

}  // namespace
}  // namespace sl::game::test
