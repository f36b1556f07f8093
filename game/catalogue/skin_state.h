// Ownership state of a catalogue item, as the shop shows it.
#pragma once

#include <cstdint>

#include "game/common/named_enum.h"

namespace sl::game {

/// Saved as its integer value, so the values are part of the save format.
enum class SkinState : std::int32_t {
    none = 0,   // not owned
    buyIt = 1,  // owned, not in use
    useIt = 2,  // owned and in use
    Lock = 3,   // locked (special packages until their progress completes)
};

SL_GAME_ENUM_NAMES(SkinState, "none", "buyIt", "useIt", "Lock")

}  // namespace sl::game
