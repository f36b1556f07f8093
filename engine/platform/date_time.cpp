// Calendar arithmetic for DateTime, and reading the system clock.
#include "engine/platform/date_time.h"

#include <chrono>
#include <ctime>

namespace sl {

namespace {

// Converts between calendar parts and one tick count. Parts are range-checked, turned into days by
// daysFromCivil and scaled to ticks; the date accessors go back through civilFromTicks, which
// recomputes the whole date on each call. Results are built by fromTicks, whose clamp keeps ticks_
// within 0..kMaxTicks. The divisions and the bit packing here depend on that range.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// Entry m counts the days before month m + 1, and entry 12 is the whole year. The length of month
// m is entry m minus entry m - 1: for February, 60 - 31 = 29.
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// 400 years hold 97 leap days: 400 * 365 + 97 = 146,097.
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;

// Ticks of 1970-01-01 00:00:00, the system clock's epoch.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::int64_t clampTicks(std::int64_t ticks) {
    if (ticks < 0)
        return 0;
    if (ticks > DateTime::kMaxTicks)
        return DateTime::kMaxTicks;
    return ticks;
}

// Days from 0001-01-01 to the given valid date.
std::int64_t daysFromCivil(int year, int month, int day) {
    const int* table = DateTime::isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const std::int64_t y = year - 1;
    // Leap days are counted over the completed years only; the table adds this year's. For
    // 1970-01-01, y is 1969: 718,685 + 492 - 19 + 4 = 719,162 days, which matches kUnixEpochTicks.
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

struct CivilDate {
    int year, month, day, dayOfYear;
};

CivilDate civilFromTicks(std::int64_t ticks) {
    int n = static_cast<int>(ticks / TimeSpan::kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // Day 146,096 of the cycle divides to exactly 4, since the fourth century is one day longer.
    // Uncapped, 31 December would become 1 January of the next year.
    if (y100 == 4)
        y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // Likewise, day 1,460 of a four-year group divides to 4.
    if (y1 == 4)
        y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* table = DateTime::isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    // n counts from 0 and table[month] is the first day past the month: n = 31 moves on to month 2
    // and gives 1 February.
    while (n >= table[month])
        ++month;
    return {year, month, n - table[month - 1] + 1, n + 1};
}

std::int64_t systemUtcTicks(std::int64_t* localOffsetSeconds) {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
            sinceEpoch)
            .count();
    if (localOffsetSeconds) {
        const std::time_t seconds = static_cast<std::time_t>(unixTicks / TimeSpan::kTicksPerSecond);
        // If localtime_r fails, the offset is 0 and the local time equals UTC.
        std::tm local{};
        *localOffsetSeconds = localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    }
    return kUnixEpochTicks + unixTicks;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, Kind kind) {
    if (auto parts = tryFromParts(year, month, day, hour, minute, second, 0, kind))
        *this = *parts;
}

std::optional<DateTime> DateTime::tryFromParts(int year, int month, int day, int hour, int minute,
                                               int second, int millisecond, Kind kind) {
    // daysInMonth gives 0 for a bad year or month, so this one test refuses those too and protects
    // the table lookup in daysFromCivil.
    if (day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    if (millisecond < 0 || millisecond > 999)
        return std::nullopt;
    const std::int64_t ticks = daysFromCivil(year, month, day) * TimeSpan::kTicksPerDay +
                               TimeSpan(0, hour, minute, second, millisecond).ticks();
    return fromTicks(ticks, kind);
}

DateTime DateTime::fromTicks(std::int64_t ticks, Kind kind) {
    DateTime result;
    result.ticks_ = clampTicks(ticks);
    result.kind_ = kind;
    return result;
}

std::optional<DateTime> DateTime::fromRawBits(std::uint64_t bits) {
    const std::uint64_t ticks = bits & ((std::uint64_t{1} << 62) - 1);
    if (ticks > static_cast<std::uint64_t>(kMaxTicks))
        return std::nullopt;
    Kind kind = Kind::Unspecified;
    switch (bits >> 62) {
        case 1:
            kind = Kind::Utc;
            break;
        case 2:
        case 3:
            kind = Kind::Local;
            break;
        default:
            break;
    }
    return fromTicks(static_cast<std::int64_t>(ticks), kind);
}

// kMaxTicks is below 2^62, so the ticks never reach the kind bits. A kind read as 3 is written
// back as 2.
std::uint64_t DateTime::toRawBits() const {
    return static_cast<std::uint64_t>(ticks_) | (static_cast<std::uint64_t>(kind_) << 62);
}

DateTime DateTime::now() {
    std::int64_t offsetSeconds = 0;
    const std::int64_t utc = systemUtcTicks(&offsetSeconds);
    return fromTicks(utc + offsetSeconds * TimeSpan::kTicksPerSecond, Kind::Local);
}

DateTime DateTime::utcNow() {
    return fromTicks(systemUtcTicks(nullptr), Kind::Utc);
}

bool DateTime::isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::daysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return 0;
    const int* table = isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

int DateTime::year() const {
    return civilFromTicks(ticks_).year;
}
int DateTime::month() const {
    return civilFromTicks(ticks_).month;
}
int DateTime::day() const {
    return civilFromTicks(ticks_).day;
}
int DateTime::dayOfYear() const {
    return civilFromTicks(ticks_).dayOfYear;
}

// Day 719,162 (1970-01-01) gives 719,163 % 7 = 4, a Thursday.
int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

DateTime DateTime::date() const {
    return fromTicks(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Only spans near the 64-bit limit overflow; like any result past the
    // calendar they saturate.
    std::int64_t sum;
    // After an overflow sum holds a wrapped value, so the limit is chosen by the span's sign.
    // Other sums past the calendar are clamped in fromTicks.
    if (__builtin_add_overflow(ticks_, span.ticks(), &sum))
        sum = span.ticks() < 0 ? 0 : kMaxTicks;
    return fromTicks(sum, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    std::int64_t diff;
    // Subtracting a negative span moves forward, so the sign test is the reverse of the one for
    // addition.
    if (__builtin_sub_overflow(ticks_, span.ticks(), &diff))
        diff = span.ticks() > 0 ? 0 : kMaxTicks;
    return fromTicks(diff, kind_);
}

}  // namespace sl
