// What each weapon kind means for an attack: its reach, whether long reach
// needs a clear line of sight, and the animation trigger that starts it.
#pragma once

#include <string_view>

#include "game/common/weopen_type.h"

namespace sl::game {

struct WeopenStats {
    /// Search radius and reach, from the player's position to the enemy's.
    float reach;
    /// Trigger of the player model's state machine that plays the attack.
    std::string_view trigger;
};

/// Reach above this needs a clear line of sight to the enemy.
inline constexpr float kLineOfSightReach = 4;

inline WeopenStats weopenStats(WeopenType kind) {
    switch (kind) {
        case WeopenType::Knife:
            return {3, "attackknife"};
        case WeopenType::Disc:
            return {7, "attackdisc"};
        case WeopenType::Butcher:
            return {3, "attackButcher"};
        case WeopenType::ironman:
            return {7, "iron"};
        case WeopenType::gogo:
            return {7, "gogo"};
        case WeopenType::none:
            break;
    }
    return {3, "attack"};
}

}  // namespace sl::game
