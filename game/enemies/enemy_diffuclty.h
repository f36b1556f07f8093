// How hard an enemy is: its detection time and whether its cone works all the
// time, blinks, or never detects.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

enum class EnemyDiffuclty : std::int32_t {
    None = 0,
    Basic = 1,
    Meduim = 2,
    Hard = 3,
    VeryHard = 4
};

SL_GAME_ENUM_NAMES(EnemyDiffuclty, "None", "Basic", "Meduim", "Hard", "VeryHard")

}  // namespace sl::game
