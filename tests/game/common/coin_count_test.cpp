// The coin count every counting screen runs: step sizes, what is paid, the
// 1000-step stop and balances at the 32-bit limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/common/coin_count.h"

namespace sl::game {
namespace {

struct Case {
    std::int32_t amount;
    std::int32_t divisions;
    std::int32_t step;
    int steps;          // steps taken before the count ends
    std::int64_t paid;  // step × steps
    bool finished;      // ended because nothing remained (not by the step limit)
};

TEST(CoinCount, PaysStepTimesStepsAndStopsAfterTheThousandthStep) {
    const Case cases[] = {
        {50, 10, 5, 10, 50, true},   // the win: 10 steps of 5
        {59, 20, 2, 30, 60, true},   // not a multiple: the next multiple above
        {9, 10, 0, 1000, 0, false},  // under the divisions: step 0 runs out
        {0, 20, 0, 0, 0, true},      // nothing to count
        {-40, 20, -2, 0, 0, true},   // a negative amount ends at the first check
        {100000, 20, 5000, 20, 100000, true},
        {84, 10, 8, 11, 88, true},  // a bonus level of 12 enemies
        {std::numeric_limits<std::int32_t>::max(), 10, 214748364, 11, 2362232004, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " / " << c.divisions);
        CoinCount count(c.amount, c.divisions);
        EXPECT_EQ(count.step(), c.step);
        int steps = 0;
        std::int64_t paid = 0;
        bool finished = false;
        while (true) {
            if (count.finished()) {
                finished = true;
                break;
            }
            paid += count.take();
            ++steps;
            if (count.outOfSteps())
                break;
            ASSERT_LT(steps, 2000);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(finished, c.finished);
        // What a screen pays before its count shows it is what the count pays.
        EXPECT_EQ(CoinCount::payout(c.amount, c.divisions),
                  std::min<std::int64_t>(paid, std::numeric_limits<std::int32_t>::max()));
        if (finished) {
            EXPECT_EQ(count.remaining(), 0);
        }
    }
}

TEST(CoinCount, BalancesHoldAtTheThirtyTwoBitLimits) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(CoinCount::addSaturated(kMax - 3, 5), kMax);
    EXPECT_EQ(CoinCount::addSaturated(kMin + 3, -5), kMin);
    EXPECT_EQ(CoinCount::addSaturated(kMax, kMin), -1);
    EXPECT_EQ(CoinCount::addSaturated(40, 2), 42);
}

}  // namespace
}  // namespace sl::game
