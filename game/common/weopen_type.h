// The kinds of weapon the player can hold. The equipped kind decides the reach,
// the attack animation and how the attack ends (a hit, a throw or a shot).
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

enum class WeopenType : std::int32_t {
    none = 0,
    Knife = 1,
    Disc = 2,
    Butcher = 3,
    ironman = 4,
    gogo = 5
};

SL_GAME_ENUM_NAMES(WeopenType, "none", "Knife", "Disc", "Butcher", "ironman", "gogo")

}  // namespace sl::game
