// The laser's trigger.
#include "game/level_objects/laser_controller.h"

#include "engine/physics/collider.h"
#include "game/common/event_controller.h"

namespace sl::game {

void LaserController::onTriggerEnter(Collider& other) {
    // The tag is spelled "PLayer" here; an object under another tag crosses the beam without
    // raising the event.
    if (other.object().compareTag("PLayer") && CanDie)
        EventController::deathWithLaser.raise();
}

}  // namespace sl::game
