// Colours of the key cards that enemies carry and doors require.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

enum class CardType : std::int32_t { red = 0, blue = 1, white = 2 };

/// Value names as content writes them ("red", "blue", "white").
SL_GAME_ENUM_NAMES(CardType, "red", "blue", "white")

}  // namespace sl::game
