// A laser beam: a trigger that kills the player who walks into it while it is
// armed. Its authored animation arms and disarms it (SetCanDie events) and
// shows or hides the beam.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl::game {

class LaserController : public Component {
public:
    /// The beam kills while set.
    bool CanDie = false;

    /// Animation event: arms (true) or disarms (false) the beam.
    void SetCanDie(bool armed) { CanDie = armed; }

    /// Only the entry counts: a player already in the beam when it arms lives
    /// until he walks in again.
    void onTriggerEnter(Collider& other) override;

    static void describe(TypeBuilder<LaserController>& t) {
        t.field("CanDie", &LaserController::CanDie)
            .handler("SetCanDie", &LaserController::SetCanDie);
    }
};

}  // namespace sl::game
