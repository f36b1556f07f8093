// A date-time as the save file stores it: a tick count and a kind, kept as
// plain integers so the file code needs no calendar type.
#pragma once

#include <cstdint>

namespace sl {

struct NrbfDateTime {
    static constexpr int kUnspecified = 0;
    static constexpr int kUtc = 1;
    static constexpr int kLocal = 2;
    /// The last tick of 31 December 9999, the largest a date-time may hold.
    static constexpr std::int64_t kMaxTicks = 3155378975999999999;

    std::int64_t ticks = 0;   // 100 ns steps since 1 January of year 1, 0..kMaxTicks
    int kind = kUnspecified;  // kUnspecified, kUtc or kLocal

    bool operator==(const NrbfDateTime&) const = default;
};

}  // namespace sl
