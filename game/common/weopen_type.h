// The kinds of weapon the player can hold. The equipped kind decides the reach,
// the attack animation and how the attack ends (a hit, a throw or a shot).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

enum class WeopenType : std::int32_t {
    none = 0,
    Knife = 1,
    Disc = 2,
    Butcher = 3,
    ironman = 4,
    gogo = 5
};

/// Value names as content writes them ("none", "Knife", ...).
inline std::span<const std::string_view> enumNames(WeopenType) {
    static constexpr std::array<std::string_view, 6> kNames = {"none",    "Knife",   "Disc",
                                                               "Butcher", "ironman", "gogo"};
    return kNames;
}

}  // namespace sl::game
