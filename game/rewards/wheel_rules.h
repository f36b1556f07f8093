// The lucky wheel's fixed rules: the prizes of its segments, which of them a
// spin can land on, how far and how fast it turns, and the countdown's text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/culture.h"
#include "engine/platform/date_time.h"
#include "engine/platform/time_span.h"

namespace sl::game::wheel {

/// Coins of each segment, segment k at index k, in the order drawn on the wheel.
inline constexpr std::array<std::int32_t, 8> kPrizes = {200, 400, 600, 500, 600, 300, 800, 1200};
/// A spin lands on segments 0..5 only: 800 and 1200 are shown but never won.
inline constexpr int kDrawnSegments = 6;
/// One free spin per this long after the last one was confirmed.
inline const TimeSpan kFreeSpinPeriod{4, 0, 0};
/// Video spins per period, and how long a period lasts.
inline constexpr std::int32_t kVideoSpins = 5;
inline const TimeSpan kVideoSpinPeriod{24, 0, 0};
/// The last steps of a turn go slowly, one per 0.02 s instead of one per physics step.
inline constexpr int kSlowSteps = 29;

/// The prize of segment `choix`; none outside the table.
inline std::optional<std::int32_t> prize(int choix) {
    if (choix < 0 || choix >= static_cast<int>(kPrizes.size()))
        return std::nullopt;
    return kPrizes[static_cast<std::size_t>(choix)];
}

/// Steps of a turn that lands on `choix`: three full turns and `choix`
/// segments, ten steps per segment.
inline int totalSteps(int nbChoix, int choix) {
    return nbChoix * 30 + choix * 10;
}
/// Degrees the wheel turns at each step.
inline float stepDegrees(int nbChoix) {
    return 360.0f / static_cast<float>(nbChoix * 10);
}
/// Step i of `total` is one of the slow last ones.
inline bool slowStep(int i, int total) {
    return i > total - 30;
}

/// The last free spin from its saved text, which may have been written under
/// another culture than the one in use: it is read in `inUse` and in every
/// other culture the game writes, and where readings differ (03/01 is March
/// or January) the latest one not after `now` counts, so a misread never frees
/// a spin early. When every reading is after `now` (the clock went back) the
/// earliest is given; none when no culture reads the text (never spun).
inline std::optional<DateTime> readSpinDate(std::string_view text, const Culture& inUse,
                                            DateTime now) {
    std::optional<DateTime> past, future;
    auto consider = [&](const Culture& culture) {
        const std::optional<DateTime> read = culture.parse(text);
        if (!read)
            return;
        if (*read <= now) {
            if (!past || *read > *past)
                past = read;
        } else if (!future || *read < *future) {
            future = read;
        }
    };
    consider(inUse);
    for (std::string_view name : Culture::names()) {
        if (std::optional<Culture> other = Culture::find(name); other && !(*other == inUse))
            consider(*other);
    }
    return past ? past : future;
}

/// The countdown clock's starting value: only its time of day is shown.
inline DateTime countdownStart() {
    return DateTime(2000, 1, 1, 4, 0, 0);
}

/// A countdown's time of day as the wheel shows it: 3:5:9 with hours, 12:7 from
/// ten minutes, 09:30 and 05:7 below.
inline std::string countdownText(const DateTime& clock) {
    const std::string m = std::to_string(clock.minute()), s = std::to_string(clock.second());
    if (clock.hour() > 0)
        return std::to_string(clock.hour()) + ":" + m + ":" + s;
    if (clock.minute() >= 10)
        return m + ":" + s;
    return "0" + m + ":" + s;
}

}  // namespace sl::game::wheel
