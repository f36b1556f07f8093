// One record of the corpse pool: a corpse object, its sinking component and
// whether it has been used in this level.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/enemies/dead_event.h"

namespace sl::game {

struct EnnemyDeath {
    /// The corpse object, authored inactive.
    Ref<Object> ennemy;
    Ref<DeadEvent> deadEvent;
    /// Used once per level, never freed.
    bool statut = false;

    static void describe(RecordBuilder<EnnemyDeath>& b) {
        b.field("ennemy", &EnnemyDeath::ennemy)
            .field("deadEvent", &EnnemyDeath::deadEvent)
            .field("statut", &EnnemyDeath::statut);
    }
};

}  // namespace sl::game
