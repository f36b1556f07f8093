// The movable wall clock and the texts that move or set it.
#include "engine/platform/wall_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/platform_services.h"
#include "tests/engine/platform/date_time_printers.h"

namespace sl {
namespace {

// Checks a clock that adds an offset to a replaceable time source, and the two parsers that turn
// text into a clock step or a start time. The clock tests supply the source as a lambda with a
// fixed or hand-moved value, so each expected time is exact. The parser tests run tables in which
// nullopt means the text is refused.
TEST(WallClockTest, AdvancesAndSetsOverItsSourceWhichKeepsRunning) {
    DateTime source(2026, 3, 1, 10, 0, 0, DateTime::Kind::Local);
    WallClock clock;
    // Captured by reference, so moving source later stands for time passing. The clock has to ask
    // its source again at each now() for the checks below to hold.
    clock.setSource([&] { return source; });
    EXPECT_EQ(clock.now(), source);

    clock.advance(TimeSpan(4, 0, 0));
    EXPECT_EQ(clock.now(), DateTime(2026, 3, 1, 14, 0, 0));
    source += TimeSpan(0, 0, 30);  // the system's time moves on under the offset
    EXPECT_EQ(clock.now(), DateTime(2026, 3, 1, 14, 0, 30));

    // Setting fixes the distance to the source, not a frozen time. The source stands at 10:00:30
    // here, so when it moves on an hour, 23:30 becomes 00:30 on the next day.
    clock.set(DateTime(2030, 1, 1, 23, 30, 0));
    EXPECT_EQ(clock.now(), DateTime(2030, 1, 1, 23, 30, 0));
    source += TimeSpan(1, 0, 0);
    EXPECT_EQ(clock.now(), DateTime(2030, 1, 2, 0, 30, 0));

    // A new source starts without the old offset.
    clock.setSource([] { return DateTime(2026, 1, 1); });
    EXPECT_EQ(clock.offset(), TimeSpan::zero());
    EXPECT_EQ(clock.now(), DateTime(2026, 1, 1));
}

TEST(WallClockTest, ThePlatformReadsNowThroughItsOneClock) {
    PlatformServices platform(DataFolder(testing::TempDir() + "/wall_clock"), Culture::invariant());
    platform.setClock([] { return DateTime(2026, 5, 5, 8, 0, 0); });
    // The four arguments start with days. The shift is made through clock() and seen through
    // now(), which shows that both use the clock whose source setClock replaced.
    platform.clock().advance(TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(platform.now(), DateTime(2026, 5, 6, 8, 0, 0));
}

TEST(WallClockTest, ClockStepsAreForwardAmountsWithUnits) {
    struct Case {
        const char* text;
        std::optional<TimeSpan> step;
    };
    // Units may follow one another and add up: "+1h30m" is 90 minutes. The upper limit is
    // inclusive: 36525 days (100 * 365.25) pass and 36526 do not. The last row has more digits
    // than a 64-bit integer holds, so it must be refused and not wrap round to a small step.
    const Case cases[] = {
        {"+4h", TimeSpan(4, 0, 0)},
        {"+90m", TimeSpan(0, 90, 0)},
        {"+1d", TimeSpan(24, 0, 0)},
        {"+45s", TimeSpan(0, 0, 45)},
        {"+1h30m", TimeSpan(1, 30, 0)},
        {"+0h", TimeSpan::zero()},
        {"+36525d", TimeSpan(36525 * 24LL, 0, 0)},
        {"4h", std::nullopt},       // the sign says which way
        {"-4h", std::nullopt},      // the clock is only moved forward
        {"+", std::nullopt},        //
        {"+h", std::nullopt},       // no amount
        {"+4", std::nullopt},       // no unit
        {"+4x", std::nullopt},      // unknown unit
        {"+4h ", std::nullopt},     // trailing text
        {"+1.5h", std::nullopt},    // whole amounts only
        {"+36526d", std::nullopt},  // beyond a century
        {"+99999999999999999999s", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseClockStep(c.text), c.step);
    }
}

TEST(WallClockTest, StartTimesAreLocalDatesAndTimes) {
    struct Case {
        const char* text;
        std::optional<DateTime> time;
    };
    const Case cases[] = {
        {"2026-03-01T10:20:30", DateTime(2026, 3, 1, 10, 20, 30)},
        {"2026-03-01 10:20", DateTime(2026, 3, 1, 10, 20, 0)},
        {"2024-02-29T23:59:59", DateTime(2024, 2, 29, 23, 59, 59)},
        {"2026-02-29T10:00", std::nullopt},  // not in the calendar
        {"2026-03-01T24:00", std::nullopt},
        {"2026-3-1T10:00", std::nullopt},
        {"2026-03-01", std::nullopt},
        {"2026-03-01T10:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = parseLocalDateTime(c.text);
        EXPECT_EQ(t, c.time);
        if (t) {
            // The expected values name no kind, so the kind is checked by itself.
            EXPECT_EQ(t->kind(), DateTime::Kind::Local);
        }
    }
}

}  // namespace
}  // namespace sl
