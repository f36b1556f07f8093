// TimeSpan arithmetic with saturation at the ends of the tick range.
#include "engine/platform/time_span.h"

#include <cmath>

namespace sl {

namespace {

// Keeps tick arithmetic inside the 64-bit range by clamping at its ends. Integer sums and products
// go through checked helpers, which ask saturate for the end on the side where the true result
// lies. Fractional amounts go through fromUnits, which makes the range check in double before
// converting.
std::int64_t saturate(bool negative) {
    return negative ? INT64_MIN : INT64_MAX;
}

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// end was passed.
std::int64_t addTicks(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return saturate(b < 0);
    return sum;
}

std::int64_t mulTicks(std::int64_t count, std::int64_t unit) {
    std::int64_t product;
    if (__builtin_mul_overflow(count, unit, &product))
        return saturate((count < 0) != (unit < 0));
    return product;
}

// NaN is tested first because it fails both limit comparisons and would reach llround, which has
// no defined result for it. Otherwise 1.5 seconds gives 1.5 * 10,000,000 = 15,000,000 ticks.
TimeSpan fromUnits(double value, double ticksPerUnit) {
    if (std::isnan(value))
        return TimeSpan::zero();
    const double ticks = value * ticksPerUnit;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (ticks >= kLimit)
        return TimeSpan::maxValue();
    if (ticks <= -kLimit)
        return TimeSpan::minValue();
    return TimeSpan(std::llround(ticks));
}

}  // namespace

TimeSpan::TimeSpan(std::int64_t hours, std::int64_t minutes, std::int64_t seconds)
    : TimeSpan(0, hours, minutes, seconds) {}

TimeSpan::TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                   std::int64_t seconds, std::int64_t milliseconds) {
    // Parts are summed with their signs, so 1 hour and -30 minutes give 36,000,000,000 -
    // 18,000,000,000 ticks, which is half an hour.
    std::int64_t t = mulTicks(days, kTicksPerDay);
    t = addTicks(t, mulTicks(hours, kTicksPerHour));
    t = addTicks(t, mulTicks(minutes, kTicksPerMinute));
    t = addTicks(t, mulTicks(seconds, kTicksPerSecond));
    ticks_ = addTicks(t, mulTicks(milliseconds, kTicksPerMillisecond));
}

TimeSpan TimeSpan::fromDays(double days) {
    return fromUnits(days, kTicksPerDay);
}
TimeSpan TimeSpan::fromHours(double hours) {
    return fromUnits(hours, kTicksPerHour);
}
TimeSpan TimeSpan::fromMinutes(double minutes) {
    return fromUnits(minutes, kTicksPerMinute);
}
TimeSpan TimeSpan::fromSeconds(double seconds) {
    return fromUnits(seconds, kTicksPerSecond);
}
TimeSpan TimeSpan::fromMilliseconds(double milliseconds) {
    return fromUnits(milliseconds, kTicksPerMillisecond);
}

TimeSpan TimeSpan::duration() const {
    return ticks_ < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator-() const {
    // INT64_MIN has no positive counterpart in 64 bits, so negating it directly would overflow.
    return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    return TimeSpan(addTicks(ticks_, o.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    std::int64_t diff;
    // A difference overflows only when the signs differ, so subtracting a positive span can only
    // have passed the lower end.
    if (__builtin_sub_overflow(ticks_, o.ticks_, &diff))
        return TimeSpan(saturate(o.ticks_ > 0));
    return TimeSpan(diff);
}

}  // namespace sl
