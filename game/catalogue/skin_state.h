// Ownership state of a catalogue item, as the shop shows it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

/// Saved as its integer value, so the values are part of the save format.
enum class SkinState : std::int32_t {
    none = 0,   // not owned
    buyIt = 1,  // owned, not in use
    useIt = 2,  // owned and in use
    Lock = 3,   // locked (special packages until their progress completes)
};

inline std::span<const std::string_view> enumNames(SkinState) {
    static constexpr std::array<std::string_view, 4> kNames = {"none", "buyIt", "useIt", "Lock"};
    return kNames;
}

}  // namespace sl::game
