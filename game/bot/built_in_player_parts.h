// The built-in player's records of what it keeps out of, shared by its level
// survey, its hazard map and its act loop.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"
#include "engine/physics/query_types.h"
#include "game/bot/bot_cone.h"
#include "game/bot/built_in_player.h"
#include "game/bot/cycle_clock.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"

namespace sl::game {

struct BuiltInPlayer::Watcher {
    Ref<EnnemiePatrol> enemy;
    Ref<FieldOfView> view;
    BotCone cone;
    LayerMask obstacles = 0;
    /// Seconds from now before which it cannot see (a blinking cone switched off).
    float seesFrom = 0;
    /// Predicted eye positions and headings over the look-ahead.
    std::vector<std::pair<Vec3, float>> poses;
};

struct BuiltInPlayer::Hazard {
    Ref<Collider> collider;
    Ref<LaserController> laser;
    Ref<SpikeController> spike;
    CycleClock clock;  // on: armed
    bool armedNow() const {
        if (laser)
            return laser->CanDie;
        return spike && spike->EnableCollider;
    }
};

}  // namespace sl::game
