// DateTime: ticks of known dates, the calendar across month and leap-year
// boundaries, arithmetic with spans, kinds and the raw serialised form.
#include "engine/platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/platform/date_time_printers.h"

namespace sl {
namespace {

using Kind = DateTime::Kind;

// Checks DateTime against references that do not come from DateTime: a table of ticks worked out
// beforehand and a calendar counter that walks day by day. A value is a tick count from the start
// of year 1 plus a kind, and the later tests follow both through arithmetic, comparison, clamping
// and the raw 64-bit form. A row of this type is used in both directions, parts to ticks and ticks
// to parts. The last two tests cover the system clock and its replacement by a fake.
struct KnownDate {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
    int dayOfWeek;  // 0 Sunday
};

// Ticks worked out independently: days since 0001-01-01 times 864e9, plus the time.
constexpr KnownDate kKnownDates[] = {
    {1, 1, 1, 0, 0, 0, 0, 1},
    {1900, 3, 1, 0, 0, 0, 599317056000000000, 4},
    {1970, 1, 1, 0, 0, 0, 621355968000000000, 4},
    {2000, 1, 1, 4, 0, 0, 630822960000000000, 6},
    {2024, 2, 29, 12, 34, 56, 638448068960000000, 4},
    {2024, 5, 1, 0, 0, 0, 638501184000000000, 3},
    {2026, 12, 23, 15, 4, 5, 639336350450000000, 3},
    {9999, 12, 31, 23, 59, 59, 3155378975990000000, 5},
};

// The 1970 row shows the sum: 719,162 days times 864,000,000,000 ticks is 621355968000000000.
TEST(DateTimeTest, KnownDatesHaveKnownTicksAndParts) {
    for (const KnownDate& k : kKnownDates) {
        SCOPED_TRACE(testing::Message() << k.year << "-" << k.month << "-" << k.day);
        const DateTime d(k.year, k.month, k.day, k.hour, k.minute, k.second);
        EXPECT_EQ(d.ticks(), k.ticks);
        EXPECT_EQ(d.dayOfWeek(), k.dayOfWeek);
        // Built from the table's ticks and not from d, so errors in the two conversions cannot
        // cancel each other out.
        const DateTime back = DateTime::fromTicks(k.ticks);
        EXPECT_EQ(back.year(), k.year);
        EXPECT_EQ(back.month(), k.month);
        EXPECT_EQ(back.day(), k.day);
        EXPECT_EQ(back.hour(), k.hour);
        EXPECT_EQ(back.minute(), k.minute);
        EXPECT_EQ(back.second(), k.second);
    }
}

TEST(DateTimeTest, EveryDayOfTheCalendarFollowsTheDayBefore) {
    // Walks the whole calendar with a counter of its own and checks that the
    // ticks-to-date conversion agrees with it on every day.
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int monthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The expected date, kept by plain counting. It starts at the date of day 0 and must move on
    // exactly once per round, in step with n.
    int year = 1, month = 1, day = 1, dayOfYear = 1;
    for (std::int64_t n = 0; year <= 9999; ++n) {
        // One tick past midnight, so the conversion has to round down to the day. The exact
        // midnight is covered by the reverse check further down.
        const DateTime d = DateTime::fromTicks(n * TimeSpan::kTicksPerDay + 1);
        // One combined comparison keeps the work per round small over more than 3.6 million days.
        // FAIL leaves the test at the first wrong day, which gives one message and not one for
        // each day after it.
        if (d.year() != year || d.month() != month || d.day() != day ||
            d.dayOfYear() != dayOfYear) {
            FAIL() << "day " << n << ": expected " << year << "-" << month << "-" << day << " (day "
                   << dayOfYear << "), got " << d.year() << "-" << d.month() << "-" << d.day()
                   << " (day " << d.dayOfYear() << ")";
        }
        ASSERT_EQ(DateTime(year, month, day).ticks(), n * TimeSpan::kTicksPerDay);
        // The month index is one-based, hence the minus one. February gets its 29th day here
        // because the table holds the lengths of a common year.
        const int length = month == 2 && leap(year) ? 29 : monthLength[month - 1];
        // Must come before the roll-over below, which sets the counter back to 1 on 1 January;
        // raised afterwards, it would start the new year at 2.
        ++dayOfYear;
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                // After 31 December 9999 this makes the year 10000, which ends the loop before a
                // day outside the calendar is converted.
                ++year;
                dayOfYear = 1;
            }
        }
    }
}

TEST(DateTimeTest, DaysOfYearAndMonthLengths) {
    // 31 days of January, 29 of February and 1 make 61; without the leap day it is 60.
    EXPECT_EQ(DateTime(2024, 3, 1).dayOfYear(), 61);
    EXPECT_EQ(DateTime(2023, 3, 1).dayOfYear(), 60);
    EXPECT_EQ(DateTime(2024, 12, 31).dayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).dayOfYear(), 365);
    EXPECT_EQ(DateTime::daysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::daysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::daysInMonth(2000, 2), 29);
    EXPECT_EQ(DateTime::daysInMonth(2023, 4), 30);
    // A month or year outside the calendar has a length of 0, so no day number can be valid in it.
    EXPECT_EQ(DateTime::daysInMonth(2023, 13), 0);
    EXPECT_EQ(DateTime::daysInMonth(0, 1), 0);
}

TEST(DateTimeTest, PartsOutsideTheCalendarAreRefused) {
    struct Parts {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row has one field outside its range and the rest valid, so a missing range check shows
    // up as one accepted row.
    const Parts invalid[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2024, 2, 30, 0, 0, 0, 0},   {1900, 2, 29, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},    {2024, 13, 1, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, -1, 0, 0, 0},   {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (const Parts& p : invalid) {
        SCOPED_TRACE(testing::Message() << p.y << "-" << p.mo << "-" << p.d << " " << p.h << ":"
                                        << p.mi << ":" << p.s << "." << p.ms);
        EXPECT_FALSE(DateTime::tryFromParts(p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms));
        // The unchecked constructor falls back to the zero date rather than a wrong one.
        if (p.ms == 0) {
            // This constructor takes no milliseconds. The row with 1000 ms would become a plain
            // valid 1 January 2024 and not the zero date, so it is left out.
            EXPECT_EQ(DateTime(p.y, p.mo, p.d, p.h, p.mi, p.s).ticks(), 0);
        }
    }
    // The highest value of every field is accepted together, which shows that the upper bounds are
    // inclusive.
    const auto last = DateTime::tryFromParts(9999, 12, 31, 23, 59, 59, 999, Kind::Utc);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->millisecond(), 999);
    EXPECT_EQ(last->kind(), Kind::Utc);
}

TEST(DateTimeTest, TheZeroDateIsYearOneMidnightUnspecified) {
    const DateTime zero;
    EXPECT_EQ(zero.ticks(), 0);
    EXPECT_EQ(zero.kind(), Kind::Unspecified);
    EXPECT_EQ(zero, DateTime::minValue());
    EXPECT_EQ(zero.year(), 1);
    EXPECT_EQ(zero.month(), 1);
    EXPECT_EQ(zero.day(), 1);
    EXPECT_EQ(zero.hour(), 0);
    EXPECT_EQ(DateTime::maxValue().ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, AddingSpansCrossesMonthYearAndLeapDays) {
    const TimeSpan day = TimeSpan::fromDays(1);
    EXPECT_EQ(DateTime(2024, 2, 28) + day, DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 2, 28) + day, DateTime(2023, 3, 1));
    EXPECT_EQ(DateTime(2024, 3, 1) - day, DateTime(2024, 2, 29));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    EXPECT_EQ(DateTime(2100, 2, 28) + day, DateTime(2100, 3, 1));
    EXPECT_EQ(DateTime(2024, 12, 31, 23, 30, 0) + TimeSpan::fromHours(1),
              DateTime(2025, 1, 1, 0, 30, 0));
    // 29 days lead from 31 January to 29 February, and the 30th to 1 March. The time of day stays
    // at noon.
    EXPECT_EQ(DateTime(2024, 1, 31, 12, 0, 0) + TimeSpan::fromDays(30), DateTime(2024, 3, 1, 12));

    // The span from March 2024 to March 2025 holds no 29 February; the one before it does, hence
    // 365 and 366.
    EXPECT_EQ((DateTime(2025, 3, 1) - DateTime(2024, 3, 1)).totalDays(), 365.0);
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2023, 3, 1)).totalDays(), 366.0);
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).days(), 29);
    EXPECT_EQ((DateTime(2024, 1, 1) - DateTime(2024, 1, 1, 0, 0, 1)).totalSeconds(), -1.0);
}

TEST(DateTimeTest, TheWheelCountdownArithmetic) {
    // A free spin at 23:30, the screen opened at 00:30: the hour difference is
    // -23, and taking it off 04:00:00 leaves three hours on the next day.
    const DateTime clicked(2026, 5, 3, 23, 30, 0);
    const DateTime now(2026, 5, 4, 0, 30, 0);
    EXPECT_LT(now - clicked, TimeSpan::fromHours(4));
    DateTime wait(2000, 1, 1, 4, 0, 0);
    // The clock parts are subtracted one by one, without the dates: 0 - 23 hours, 30 - 30 minutes,
    // 0 - 0 seconds. Taking off -23 hours adds them, so 04:00 becomes 27:00, which is 03:00 on 2
    // January. One hour has really passed, and the hour shown matches the three that are left.
    wait -= TimeSpan(now.hour() - clicked.hour(), now.minute() - clicked.minute(),
                     now.second() - clicked.second());
    EXPECT_EQ(wait, DateTime(2000, 1, 2, 3, 0, 0));
    // One second off a full hour has to borrow through both the minutes and the hours.
    wait -= TimeSpan(0, 0, 1);
    EXPECT_EQ(wait.hour(), 2);
    EXPECT_EQ(wait.minute(), 59);
    EXPECT_EQ(wait.second(), 59);

    // Exactly four hours is not "less than four hours".
    EXPECT_FALSE(DateTime(2026, 5, 4, 4, 0, 0) - DateTime(2026, 5, 4) < TimeSpan::fromHours(4));
    // The zero date is more than a day ago for any real "now".
    EXPECT_GT(DateTime(2026, 5, 4) - DateTime(), TimeSpan::fromDays(1));
}

TEST(DateTimeTest, KindIsKeptByArithmeticAndIgnoredByComparison) {
    const DateTime local(2024, 5, 1, 10, 0, 0, Kind::Local);
    const DateTime utc(2024, 5, 1, 10, 0, 0, Kind::Utc);
    // Thirty hours carry into the next day, so the kind has to survive a change of date as well as
    // of time.
    EXPECT_EQ((local + TimeSpan::fromHours(30)).kind(), Kind::Local);
    EXPECT_EQ((utc - TimeSpan::fromDays(400)).kind(), Kind::Utc);
    EXPECT_EQ(local.date().kind(), Kind::Local);
    EXPECT_EQ(local.date(), DateTime(2024, 5, 1));
    EXPECT_EQ(local.withKind(Kind::Utc).kind(), Kind::Utc);
    EXPECT_EQ(local.timeOfDay(), TimeSpan(10, 0, 0));
    // Comparisons and differences look at the ticks only.
    EXPECT_EQ(local, utc);
    EXPECT_EQ(local - utc, TimeSpan::zero());
    // A single tick decides the order, although the kinds differ.
    EXPECT_LT(local, utc + TimeSpan(1));
}

TEST(DateTimeTest, ResultsOutsideTheCalendarSaturate) {
    EXPECT_EQ(DateTime() - TimeSpan(0, 0, 1), DateTime::minValue());
    EXPECT_EQ(DateTime::maxValue() + TimeSpan::fromDays(1), DateTime::maxValue());
    EXPECT_EQ(DateTime(2024, 1, 1) + TimeSpan::maxValue(), DateTime::maxValue());
    EXPECT_EQ(DateTime(2024, 1, 1) - TimeSpan::maxValue(), DateTime::minValue());
    // Taking away a negative span moves forward, so this ends at the upper limit. Negating the
    // span first and adding it would have to cope with a minimum that has no exact positive
    // counterpart.
    EXPECT_EQ(DateTime(2024, 1, 1) - TimeSpan::minValue(), DateTime::maxValue());
    // fromTicks() clamps a count outside the calendar, whereas fromRawBits() refuses one.
    EXPECT_EQ(DateTime::fromTicks(-5).ticks(), 0);
    EXPECT_EQ(DateTime::fromTicks(INT64_MAX).ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, RawBitsCarryTicksAndKind) {
    const DateTime d(2024, 5, 1, 0, 0, 0, Kind::Local);
    // The kind sits in the top two bits, 1 for Utc and 2 for Local, above 62 bits of ticks. The
    // largest tick count, about 3.16e18, is below 2^62, about 4.61e18, so the two cannot overlap.
    EXPECT_EQ(d.toRawBits(), 638501184000000000ull | (2ull << 62));
    EXPECT_EQ(DateTime(2024, 5, 1, 0, 0, 0, Kind::Utc).toRawBits(),
              638501184000000000ull | (1ull << 62));
    EXPECT_EQ(DateTime().toRawBits(), 0ull);

    for (Kind kind : {Kind::Unspecified, Kind::Utc, Kind::Local}) {
        // The count ends in a fraction of a second, so a form that kept whole seconds would fail
        // the comparison.
        const DateTime original = DateTime::fromTicks(639336350450001234, kind);
        const auto back = DateTime::fromRawBits(original.toRawBits());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ticks(), original.ticks());
        EXPECT_EQ(back->kind(), kind);
    }
    // Local, ambiguous daylight time reads as local.
    const auto ambiguous = DateTime::fromRawBits(638501184000000000ull | (3ull << 62));
    ASSERT_TRUE(ambiguous);
    EXPECT_EQ(ambiguous->kind(), Kind::Local);
    EXPECT_EQ(ambiguous->ticks(), 638501184000000000);
    // Ticks past the last day of year 9999 are refused.
    EXPECT_FALSE(DateTime::fromRawBits(static_cast<std::uint64_t>(DateTime::kMaxTicks) + 1));
    // With every bit set the kind bits are readable, but the remaining 62 bits are far above the
    // tick limit.
    EXPECT_FALSE(DateTime::fromRawBits(~0ull));
}

TEST(DateTimeTest, SystemClockGivesLabelledTimes) {
    // Not a timing test: only the labels and that local time is UTC moved by a
    // whole number of quarter hours (every zone's offset is).
    const DateTime utc = DateTime::utcNow();
    const DateTime local = DateTime::now();
    EXPECT_EQ(utc.kind(), Kind::Utc);
    EXPECT_EQ(local.kind(), Kind::Local);
    // A wrong starting point in the conversion from the system clock would show as a year that is
    // far off.
    EXPECT_GE(utc.year(), 2024);
    const double offsetMinutes = (local - utc).totalMinutes();
    const double quarters = offsetMinutes / 15.0;
    // The clock is read twice, so the difference is not exact. The tolerance of 1/15 of a quarter
    // hour is one minute.
    EXPECT_NEAR(quarters, std::round(quarters), 1.0 / 15.0);
    // Local times run up to 14 hours ahead of UTC; the extra minute allows for the gap between the
    // two readings.
    EXPECT_LE(std::fabs(offsetMinutes), 14 * 60 + 1);
}

TEST(DateTimeTest, ANowFunctionCanBeReplaced) {
    DateTime fake(2026, 1, 1, 12, 0, 0, Kind::Local);
    // NowFunction has to hold a plain function here and a capturing lambda below.
    NowFunction now = DateTime::now;
    EXPECT_EQ(now().kind(), Kind::Local);
    // Captures by reference, so moving fake forward afterwards changes what now() returns: 12:00
    // plus five hours is 17:00. The variable has to outlive the function.
    now = [&] { return fake; };
    fake += TimeSpan::fromHours(5);
    EXPECT_EQ(now(), DateTime(2026, 1, 1, 17, 0, 0));
}

}  // namespace
}  // namespace sl
