// How hard an enemy is: its detection time and whether its cone works all the
// time, blinks, or never detects.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

enum class EnemyDiffuclty : std::int32_t {
    None = 0,
    Basic = 1,
    Meduim = 2,
    Hard = 3,
    VeryHard = 4
};

/// Value names as content writes them.
inline std::span<const std::string_view> enumNames(EnemyDiffuclty) {
    static constexpr std::array<std::string_view, 5> kNames = {"None", "Basic", "Meduim", "Hard",
                                                               "VeryHard"};
    return kNames;
}

}  // namespace sl::game
