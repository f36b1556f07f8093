// Kind of a catalogue item. The value names double as text keys: the shop's tab
// names and, with "Button" appended, its tab button names.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

enum class SkinType : std::int32_t {
    hat = 0,
    bette = 1,    // pet
    skin = 2,     // body material
    glasse = 3,   // glasses
    wap = 4,      // weapon
    special = 5,  // package of hat, body material and weapon
};

SL_GAME_ENUM_NAMES(SkinType, "hat", "bette", "skin", "glasse", "wap", "special")

}  // namespace sl::game
