// The outcome of the level being played, held by the profile.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace sl::game {

/// `none` at start and at each level start, `win` once the last enemy is down;
/// `loose` exists but the game never sets it.
enum class GameState : std::int32_t { none = 0, win = 1, loose = 2 };

inline std::span<const std::string_view> enumNames(GameState) {
    static constexpr std::array<std::string_view, 3> kNames = {"none", "win", "loose"};
    return kNames;
}

}  // namespace sl::game
