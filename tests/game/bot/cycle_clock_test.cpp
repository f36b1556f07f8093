// The built-in player's timing of things that switch on and off: what it
// learns from the changes it sees, which crossings it lets through, and how
// long a blinking cone is taken to be blind.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/built_in_player.h"
#include "game/bot/cycle_clock.h"

namespace sl::game {
namespace {

/// A clock that has watched a trap armed `on` s and quiet `off` s from time 0
/// (caught armed), fed every `step` s until `until`.
CycleClock watched(double on, double off, double until, double step = 0.02) {
    CycleClock clock;
    clock.start(true, 0);
    for (double t = step; t <= until + 1e-9; t += step) {
        const double p = std::fmod(t, on + off);
        clock.see(p < on - 1e-9, t);
    }
    return clock;
}

TEST(CycleClock, LearnsOnlyFromSpellsSeenWhole) {
    // Caught in its first armed spell: that one's start was not seen.
    CycleClock clock;
    clock.start(true, 0.7);
    EXPECT_TRUE(clock.on());
    EXPECT_TRUE(clock.everOn());
    EXPECT_FALSE(clock.cycleKnown());
    clock.see(false, 1.6);  // the first quiet spell starts
    EXPECT_EQ(clock.onFor(), -1) << "the armed spell began before the watch";
    clock.see(false, 2.0);  // no change
    clock.see(true, 3.0);
    EXPECT_NEAR(clock.offFor(), 1.4, 1e-9);
    EXPECT_FALSE(clock.cycleKnown());
    clock.see(false, 4.6);
    EXPECT_NEAR(clock.onFor(), 1.6, 1e-9);
    EXPECT_TRUE(clock.cycleKnown());
    EXPECT_DOUBLE_EQ(clock.since(), 4.6);

    CycleClock quiet;
    quiet.start(false, 0);
    EXPECT_FALSE(quiet.everOn());
    EXPECT_EQ(quiet.untilOn(5), -1);
    EXPECT_FALSE(quiet.offBetween(0, 0, 0.1)) << "nothing is known of an unseen cycle";
}

TEST(CycleClock, LetsThroughOnlyCrossingsThatEndBeforeItArms) {
    // Armed 1.6 s of every 3 s, as a laser: at 8.6 s it has been quiet 1.0 s
    // of its 1.4 s, armed again from 9.0 s to 10.6 s.
    const CycleClock laser = watched(1.6, 1.4, 8.6);
    ASSERT_TRUE(laser.cycleKnown());
    ASSERT_FALSE(laser.on());
    const double now = 8.6;
    struct Case {
        const char* what;
        double from, to;
        bool clear;
    } cases[] = {
        {"well inside the quiet time", 0.1, 0.3, true},
        {"up to near its end", 0.0, 0.33, true},
        {"ending after it arms", 0.2, 0.5, false},
        {"starting while armed", 0.5, 0.6, false},
        {"across the whole armed spell", 0.3, 2.1, false},
        {"inside the next quiet time", 2.1, 2.4, true},
        {"ending after that one arms", 2.1, 3.5, false},
        {"a start in the past counts from now", -1.0, 0.2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(laser.offBetween(now, c.from, c.to), c.clear) << c.what;

    // Armed now, 0.4 s in: quiet from 1.2 s on for 1.4 s.
    const CycleClock armed = watched(1.6, 1.4, 9.4);
    ASSERT_TRUE(armed.on());
    EXPECT_FALSE(armed.offBetween(9.4, 0, 0.5));
    EXPECT_TRUE(armed.offBetween(9.4, 1.3, 2.5));
    EXPECT_EQ(armed.untilOn(9.4), 0);
}

TEST(CycleClock, ASpellLongerThanTheLastLeavesTheFutureUnknown) {
    // A cone stays on while it is counting down on the player: the quiet
    // time after it cannot be foretold from the last cycle.
    CycleClock cone = watched(2.5, 4.5, 14.5);  // on since 14.0
    ASSERT_TRUE(cone.on());
    ASSERT_TRUE(cone.cycleKnown());
    EXPECT_TRUE(cone.offBetween(14.5, 2.5, 3.0));
    EXPECT_FALSE(cone.offBetween(17.0, 0.1, 0.5)) << "on 3 s where 2.5 s were seen";
}

TEST(CycleClock, ABlinkingConeIsBlindUntilAMarginBeforeItsOffSpellEnds) {
    // Seen through one whole off spell (4.5 s) and on spell (2.5 s).
    const double on = 2.5, off = 4.5;
    struct Case {
        const char* what;
        double at;  // game time; on from 0 to 2.5, off to 7, on to 9.5, off to 14
        float blind;
    } cases[] = {
        {"on", 8.0, 0.0f},
        {"just off", 9.6, 4.4f - 0.25f},
        {"halfway", 11.75, 2.25f - 0.25f},
        {"within the margin of the end", 13.85, 0.0f},
    };
    for (const Case& c : cases) {
        const CycleClock cone = watched(on, off, c.at);
        EXPECT_NEAR(BuiltInPlayer::blindFor(cone, c.at), c.blind, 0.05) << c.what;
    }
    // Before a whole off spell has been seen it may come on at any moment.
    const CycleClock early = watched(on, off, 5.0);
    ASSERT_FALSE(early.on());
    EXPECT_EQ(BuiltInPlayer::blindFor(early, 5.0), 0.0f);
}

}  // namespace
}  // namespace sl::game
