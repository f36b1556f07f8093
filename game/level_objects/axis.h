// The six axis directions a billboard can keep as its up direction.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

enum class Axis : std::int32_t { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

SL_GAME_ENUM_NAMES(Axis, "up", "down", "left", "right", "forward", "back")

}  // namespace sl::game
