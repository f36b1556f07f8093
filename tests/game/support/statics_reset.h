// Puts the game's statics back to their starting values around a fixture: as
// the first member of a fixture, it resets before the fixture's world is made
// and again after the world is gone (members are destroyed in reverse).
#pragma once

#include "game/modules/game_statics.h"

namespace sl::game::test {

struct StaticsReset {
    StaticsReset() { resetGameStatics(); }
    ~StaticsReset() { resetGameStatics(); }
    StaticsReset(const StaticsReset&) = delete;
    StaticsReset& operator=(const StaticsReset&) = delete;
};

}  // namespace sl::game::test
