// A signed length of time in 100-nanosecond ticks, with the whole-unit parts and
// fractional totals the game's countdowns and periods are written in.
#pragma once

#include <compare>
#include <cstdint>

namespace sl {

/// A span of time: a signed count of 100 ns ticks. Arithmetic that would leave the
/// 64-bit range saturates at minValue()/maxValue() instead of wrapping.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    /// hours:minutes:seconds; any part may be negative or beyond its usual range
    /// (TimeSpan(-23, 0, 0) is minus 23 hours).
    TimeSpan(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
             std::int64_t milliseconds = 0);

    static constexpr TimeSpan zero() { return TimeSpan(0); }
    static constexpr TimeSpan minValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan maxValue() { return TimeSpan(INT64_MAX); }

    /// From a fractional count of a unit, rounded to the nearest tick. NaN gives
    /// zero; values beyond the range saturate.
    static TimeSpan fromDays(double days);
    static TimeSpan fromHours(double hours);
    static TimeSpan fromMinutes(double minutes);
    static TimeSpan fromSeconds(double seconds);
    static TimeSpan fromMilliseconds(double milliseconds);

    constexpr std::int64_t ticks() const { return ticks_; }

    /// Whole parts, truncated toward zero: a negative span has negative parts
    /// (-1 h 30 min gives hours() -1, minutes() -30).
    int days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    int hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }

    /// The whole span in a unit, with the fraction.
    double totalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double totalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double totalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double totalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double totalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    /// Length without sign (maxValue() for minValue()).
    TimeSpan duration() const;

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

}  // namespace sl
