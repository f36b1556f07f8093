// The movable wall clock and the texts that set or move it.
#include "engine/platform/wall_clock.h"

#include <cctype>
#include <cstdint>

namespace sl {

namespace {

// Longer steps are typing mistakes, and would run past the calendar's end.
constexpr std::int64_t kMaxStepDays = 36'525;

/// Reads exactly `digits` decimal digits at `pos`.
bool fixedDigits(std::string_view text, std::size_t& pos, int digits, int& out) {
    // Checking the length up front lets the loop index without further tests. After a failure in
    // the loop pos has already moved, so callers must give up on false.
    if (pos + static_cast<std::size_t>(digits) > text.size())
        return false;
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos++];
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

// Moves pos only when the character matches; the end of the text counts as a mismatch.
bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

}  // namespace

void WallClock::setSource(NowFunction source) {
    source_ = std::move(source);
    // The old offset was measured against the previous source and would mean nothing against the
    // new one.
    offset_ = TimeSpan::zero();
}

std::optional<TimeSpan> parseClockStep(std::string_view text) {
    // The shortest valid step is three characters, such as "+4h".
    if (text.size() < 3 || text[0] != '+')
        return std::nullopt;
    std::int64_t total = 0;  // seconds
    std::size_t pos = 1;
    // Each pass reads one amount and its unit. "+1h30m" adds 3,600 and then 30 * 60 = 1,800,
    // giving 5,400 seconds. Units may come in any order and may repeat.
    while (pos < text.size()) {
        std::int64_t amount = 0;
        const std::size_t start = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            amount = amount * 10 + (text[pos] - '0');
            // Tested after every digit, so a long run of digits is refused before amount can
            // overflow. The cap also keeps the product with the largest unit, 86,400, well within
            // 64 bits.
            if (amount > kMaxStepDays * 86'400)
                return std::nullopt;
            ++pos;
        }
        // Refuses a unit without digits, as in "+h", and digits without a unit, as in "+10".
        if (pos == start || pos >= text.size())
            return std::nullopt;
        std::int64_t unit = 0;
        switch (text[pos++]) {
            case 'd':
                unit = 86'400;
                break;
            case 'h':
                unit = 3'600;
                break;
            case 'm':
                unit = 60;
                break;
            case 's':
                unit = 1;
                break;
            default:
                return std::nullopt;
        }
        total += amount * unit;
        if (total > kMaxStepDays * 86'400)
            return std::nullopt;
    }
    return TimeSpan(0, 0, total);
}

std::optional<DateTime> parseLocalDateTime(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!fixedDigits(text, pos, 4, year) || !expect(text, pos, '-') ||
        !fixedDigits(text, pos, 2, month) || !expect(text, pos, '-') ||
        !fixedDigits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' '))
        return std::nullopt;
    ++pos;
    if (!fixedDigits(text, pos, 2, hour) || !expect(text, pos, ':') ||
        !fixedDigits(text, pos, 2, minute))
        return std::nullopt;
    // Seconds are optional and stay 0 when left out, but whatever follows the minutes must begin
    // with a colon and two digits.
    if (pos < text.size() && (!expect(text, pos, ':') || !fixedDigits(text, pos, 2, second)))
        return std::nullopt;
    if (pos != text.size())
        return std::nullopt;
    // Only the layout has been checked so far. Values such as month 13 get this far and are left
    // to tryFromParts, whose result is returned unchanged.
    return DateTime::tryFromParts(year, month, day, hour, minute, second, 0, DateTime::Kind::Local);
}

}  // namespace sl
