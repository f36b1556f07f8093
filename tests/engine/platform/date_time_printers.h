// Readable test failure output for dates and spans.
#pragma once

#include <cstdio>
#include <ostream>

#include "engine/platform/date_time.h"

namespace sl {

// Prints DateTime and TimeSpan values for GoogleTest, which finds these overloads by
// argument-dependent lookup, so they must stay in the namespace of those types. The seven decimals
// are the ticks within the second.
inline void PrintTo(const DateTime& value, std::ostream* os) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%07lld kind %d", value.year(),
                  value.month(), value.day(), value.hour(), value.minute(), value.second(),
                  static_cast<long long>(value.ticks() % TimeSpan::kTicksPerSecond),
                  static_cast<int>(value.kind()));
    *os << text;
}

inline void PrintTo(const TimeSpan& value, std::ostream* os) {
    *os << value.ticks() << " ticks (" << value.totalSeconds() << " s)";
}

}  // namespace sl
