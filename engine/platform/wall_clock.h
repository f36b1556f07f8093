// The local wall clock the game reads: the system's time, moved by an offset
// that a test, a script or a start option can set or advance, so that rules
// measured in hours and days can be tried without waiting.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/date_time.h"
#include "engine/platform/time_span.h"

namespace sl {

class WallClock {
public:
    /// Follows the system's local time.
    WallClock() = default;

    /// The time now: the source's time plus the offset.
    DateTime now() const { return source_() + offset_; }
    /// Reads another source (tests pass a function returning a time they set);
    /// the offset starts again from zero.
    void setSource(NowFunction source);
    /// From now on the clock reads `time` and runs on from there with its source.
    void set(DateTime time) { offset_ = time - source_(); }
    /// Moves the clock on (or back, for a negative span).
    void advance(TimeSpan span) { offset_ += span; }
    /// How far the clock is from its source.
    TimeSpan offset() const { return offset_; }

private:
    NowFunction source_ = [] { return DateTime::now(); };
    TimeSpan offset_;
};

/// A forward step written as "+" and one or more whole amounts with a unit:
/// d (days), h (hours), m (minutes), s (seconds), as in "+4h", "+90m", "+1d",
/// "+1h30m". None for anything else, and for a step beyond 100 years.
std::optional<TimeSpan> parseClockStep(std::string_view text);

/// A local date and time written "YYYY-MM-DDTHH:MM[:SS]" (a blank may stand for
/// the T). None for anything else and for dates not in the calendar.
std::optional<DateTime> parseLocalDateTime(std::string_view text);

}  // namespace sl
