// The wheel's fixed rules: the countdown's text and the shape of a turn.
#include "game/rewards/wheel_rules.h"

#include <gtest/gtest.h>

namespace sl::game::wheel {
namespace {

// Checks the wheel's rule functions directly, with no world or fixture, against tables and
// worked-out values.
TEST(WheelRulesTest, CountdownTextDropsLeadingZerosExceptBelowTenMinutes) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // The minutes keep a leading zero only when there are no hours and fewer than ten minutes; the
    // seconds never do, so 0 h 5 min 7 s reads "05:7".
    for (const Case c : {Case{3, 5, 9, "3:5:9"}, Case{12, 7, 0, "12:7:0"}, Case{0, 12, 7, "12:7"},
                         Case{0, 10, 0, "10:0"}, Case{0, 9, 30, "09:30"}, Case{0, 5, 7, "05:7"},
                         Case{0, 0, 1, "00:1"}, Case{1, 0, 0, "1:0:0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countdownText(DateTime(2000, 1, 1, c.h, c.m, c.s)), c.text);
    }
}

TEST(WheelRulesTest, ATurnIsThreeRoundsAndTheSegmentsEndingInTwentyNineSlowSteps) {
    for (int nbChoix : {8, 10}) {
        for (int choix = 0; choix < kDrawnSegments; ++choix) {
            const int total = totalSteps(nbChoix, choix);
            int slow = 0;
            for (int i = 0; i < total; ++i)
                slow += slowStep(i, total) ? 1 : 0;
            EXPECT_EQ(slow, kSlowSteps);
            // With 8 segments and choix 3 the turn is 1080 + 135 = 1215 degrees.
            EXPECT_FLOAT_EQ(total * stepDegrees(nbChoix), 3 * 360.0f + choix * 360.0f / nbChoix);
            EXPECT_TRUE(slowStep(total - 1, total));
            // The slow steps are the last 29 indices, so `total - 30` is the last fast one.
            EXPECT_FALSE(slowStep(total - 30, total));
        }
    }
}

TEST(WheelRulesTest, PrizesFollowTheSegmentsAndOnlyTheTableIsPaid) {
    EXPECT_EQ(prize(0), 200);
    EXPECT_EQ(prize(3), 500);
    EXPECT_EQ(prize(7), 1200);
    // Indices just outside the table, on either side, give no prize.
    EXPECT_EQ(prize(8), std::nullopt);
    EXPECT_EQ(prize(-1), std::nullopt);
}

}  // namespace
}  // namespace sl::game::wheel
