// The spike trap's trigger.
#include "game/level_objects/spike_controller.h"

#include "engine/physics/collider.h"
#include "game/common/event_controller.h"

namespace sl::game {

// Both trigger callbacks go through one test, so walking onto an armed trap and standing on one as
// it arms raise the same event.
void SpikeController::onTriggerEnter(Collider& other) {
    touch(other);
}

void SpikeController::onTriggerStay(Collider& other) {
    touch(other);
}

void SpikeController::touch(Collider& other) {
    if (EnableCollider && other.object().compareTag("PLayer"))
        EventController::deathWithSpike.raise();
}

}  // namespace sl::game
