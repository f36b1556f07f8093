// The outcome of the level being played, held by the profile.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

/// `none` at start and at each level start, `win` once the last enemy is down;
/// `loose` exists but the game never sets it.
enum class GameState : std::int32_t { none = 0, win = 1, loose = 2 };

SL_GAME_ENUM_NAMES(GameState, "none", "win", "loose")

}  // namespace sl::game
