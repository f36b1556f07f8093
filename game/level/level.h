// One level record of a level scene: where the player starts, the level's
// number, the root of its map and how many enemies must go down to win it.
#pragma once

#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl::game {

/// Plain authored data, held in the level manager's `Levels`.
struct Level {
    /// Start point: its position is given to the player (the rotation is not).
    Ref<Transform> PlayerPos;
    /// The level number, shown as "Level " followed by it.
    std::int32_t LevelIndex = 0;
    /// Root object of the level's map, enemies and hazards.
    Ref<Object> LevelObj;
    /// Enemies to kill to win.
    std::int32_t NbEnnemy = 0;
    /// A timed level with wandering enemies that drop coins.
    bool IsBonuceLevel = false;

    static void describe(RecordBuilder<Level>& b) {
        b.field("PlayerPos", &Level::PlayerPos)
            .field("LevelIndex", &Level::LevelIndex)
            .field("LevelObj", &Level::LevelObj)
            .field("NbEnnemy", &Level::NbEnnemy)
            .field("IsBonuceLevel", &Level::IsBonuceLevel);
    }
};

}  // namespace sl::game
