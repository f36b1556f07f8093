// TimeSpan: parts and totals of positive and negative spans, construction from
// units, and saturation at the ends of the range.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/time_span.h"
#include "tests/engine/platform/date_time_printers.h"

namespace sl {
namespace {

// Holds TimeSpan to the arithmetic of one signed tick count, ten million to the second, from which
// parts and totals are both derived. The constructors are told apart by the number of arguments:
// one is ticks, three are hours, minutes and seconds, and five run from days to milliseconds.
// Results beyond the range stop at its ends.
TEST(TimeSpanTest, PartsAndTotals) {
    const TimeSpan span(1, 2, 3, 4, 5);  // 1 day 02:03:04.005
    EXPECT_EQ(span.days(), 1);
    EXPECT_EQ(span.hours(), 2);
    EXPECT_EQ(span.minutes(), 3);
    EXPECT_EQ(span.seconds(), 4);
    EXPECT_EQ(span.milliseconds(), 5);
    // 1 day 02:03:04.005 is 93,784.005 seconds, and times 10,000,000 that gives this count.
    EXPECT_EQ(span.ticks(), 937'840'050'000);
    EXPECT_DOUBLE_EQ(span.totalHours(), 26.0 + 3 / 60.0 + 4.005 / 3600.0);
    EXPECT_DOUBLE_EQ(span.totalMinutes(), 26 * 60 + 3 + 4.005 / 60.0);
    EXPECT_DOUBLE_EQ(span.totalSeconds(), 93'784.005);
    EXPECT_DOUBLE_EQ(span.totalDays(), 93'784.005 / 86'400.0);
}

TEST(TimeSpanTest, NegativeSpansHaveNegativeParts) {
    const TimeSpan span = -TimeSpan(1, 30, 15);
    // The sign goes to every part, so the parts still add up: -60 - 30 - 0.25 is the -90.25
    // minutes below.
    EXPECT_EQ(span.hours(), -1);
    EXPECT_EQ(span.minutes(), -30);
    EXPECT_EQ(span.seconds(), -15);
    EXPECT_DOUBLE_EQ(span.totalMinutes(), -90.25);
    EXPECT_EQ(span.duration(), TimeSpan(1, 30, 15));
    // Mixed signs add up part by part.
    EXPECT_EQ(TimeSpan(-23, 0, 0), -TimeSpan::fromHours(23));
    EXPECT_EQ(TimeSpan(0, -1, 30), -TimeSpan(0, 0, 30));
    EXPECT_EQ(TimeSpan(2, 75, 0), TimeSpan(3, 15, 0));
}

TEST(TimeSpanTest, FromUnitsRoundsToTheNearestTick) {
    EXPECT_EQ(TimeSpan::fromHours(4), TimeSpan(4, 0, 0));
    EXPECT_EQ(TimeSpan::fromDays(1), TimeSpan(24, 0, 0));
    EXPECT_EQ(TimeSpan::fromHours(1.5), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan::fromMinutes(-2.5), -TimeSpan(0, 2, 30));
    EXPECT_EQ(TimeSpan::fromSeconds(0.02).ticks(), 200'000);
    // 1.23456 ms is 12,345.6 ticks; cutting off the fraction would give 12,345.
    EXPECT_EQ(TimeSpan::fromMilliseconds(1.23456).ticks(), 12'346);
    // NaN has no integer value, and converting it directly is undefined in C++, so it has to be
    // caught before the conversion.
    EXPECT_EQ(TimeSpan::fromSeconds(std::nan("")), TimeSpan::zero());
    EXPECT_EQ(TimeSpan::fromDays(1e300), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan::fromDays(-1e300), TimeSpan::minValue());
}

TEST(TimeSpanTest, ArithmeticAndOrder) {
    TimeSpan t = TimeSpan::fromHours(1);
    t += TimeSpan(0, 30, 0);
    t -= TimeSpan(0, 0, 1);
    EXPECT_EQ(t, TimeSpan(1, 29, 59));
    EXPECT_LT(TimeSpan(-1), TimeSpan::zero());
    EXPECT_GT(TimeSpan::fromDays(1), TimeSpan(23, 59, 59));
}

TEST(TimeSpanTest, OverflowSaturatesInsteadOfWrapping) {
    EXPECT_EQ(TimeSpan::maxValue() + TimeSpan(1), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan::minValue() - TimeSpan(1), TimeSpan::minValue());
    EXPECT_EQ(TimeSpan::minValue() + TimeSpan(-1), TimeSpan::minValue());
    EXPECT_EQ(TimeSpan::maxValue() - TimeSpan(-1), TimeSpan::maxValue());
    // A signed 64-bit count reaches one step further down than up, so the negated minimum has to
    // be clamped. duration() meets the same case.
    EXPECT_EQ(-TimeSpan::minValue(), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan::minValue().duration(), TimeSpan::maxValue());
    // Here the conversion from hours to ticks overflows by itself, before any parts are added.
    EXPECT_EQ(TimeSpan(INT64_MAX / 2, 0, 0), TimeSpan::maxValue());
    EXPECT_EQ(TimeSpan(-(INT64_MAX / 2), 0, 0), TimeSpan::minValue());
    // Ten million days are 8.64e18 ticks and still fit. Adding 20 million hours, 7.2e17 ticks,
    // passes the limit of about 9.22e18, so the sum needs its own check.
    EXPECT_EQ(TimeSpan(10'000'000, 20'000'000, 0, 0), TimeSpan::maxValue());
}

}  // namespace
}  // namespace sl
