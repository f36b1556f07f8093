// A calendar date and time of day as 100 ns ticks since 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, labelled with a kind (unspecified, UTC or local).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/platform/time_span.h"

namespace sl {

/// A point in time with no time zone arithmetic beyond "local" and "UTC" labels.
/// Arithmetic keeps the kind of the left operand; comparisons and subtraction
/// look at the ticks only and ignore the kind. Results beyond year 1 .. 9999
/// saturate at minValue()/maxValue().
class DateTime {
public:
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    /// 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    /// The zero date: 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    /// Calendar parts of a date known to be valid (a constant in the code). Parts
    /// out of range are a programmer error and give the zero date; use
    /// tryFromParts for values from outside.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             Kind kind = Kind::Unspecified);

    /// Calendar parts checked against the calendar: year 1..9999, month 1..12, day
    /// within the month, hour 0..23, minute and second 0..59, millisecond 0..999.
    static std::optional<DateTime> tryFromParts(int year, int month, int day, int hour = 0,
                                                int minute = 0, int second = 0, int millisecond = 0,
                                                Kind kind = Kind::Unspecified);
    /// From a tick count, clamped into [0, kMaxTicks].
    static DateTime fromTicks(std::int64_t ticks, Kind kind = Kind::Unspecified);
    /// From the 64-bit form used in serialised files: ticks in the low 62 bits,
    /// the kind in the top 2 (3, "local, ambiguous daylight time", reads as local).
    /// None when the ticks are beyond kMaxTicks.
    static std::optional<DateTime> fromRawBits(std::uint64_t bits);

    static constexpr DateTime minValue() { return DateTime(); }
    static DateTime maxValue() { return fromTicks(kMaxTicks); }

    /// The current local time from the system clock (kind Local). Code that must be
    /// testable reads the time through a NowFunction instead of calling this.
    static DateTime now();
    /// The current UTC time from the system clock (kind Utc).
    static DateTime utcNow();

    static bool isLeapYear(int year);
    /// Days in the month, or 0 for a month or year out of range.
    static int daysInMonth(int year, int month);

    std::int64_t ticks() const { return ticks_; }
    Kind kind() const { return kind_; }
    /// Ticks in the low 62 bits and the kind in the top 2; the inverse of fromRawBits.
    std::uint64_t toRawBits() const;

    int year() const;
    int month() const;
    int day() const;
    /// 1 for 1 January, up to 366.
    int dayOfYear() const;
    /// 0 for Sunday up to 6 for Saturday.
    int dayOfWeek() const;
    int hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
    }
    /// Midnight of the same day, same kind.
    DateTime date() const;
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }
    /// The same ticks with another kind label; no conversion is made.
    DateTime withKind(Kind kind) const { return fromTicks(ticks_, kind); }

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    /// The span from `other` to this date (positive when this is later).
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

private:
    std::int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
};

/// Where a component reads "now" from. Owners default it to DateTime::now and
/// tests replace it with a function returning the time they set.
using NowFunction = std::function<DateTime()>;

}  // namespace sl
