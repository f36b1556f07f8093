// A spike trap: a trigger that kills the player on it while the spikes are
// up, on entry and again every physics step he stays. Its authored animation
// raises and lowers the spikes and arms the trap (SetEnableCollider events).
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl::game {

class SpikeController : public Component {
public:
    /// The spikes kill while set.
    bool EnableCollider = false;

    /// Animation event: arms (true) or disarms (false) the trap.
    void SetEnableCollider(bool armed) { EnableCollider = armed; }

    void onTriggerEnter(Collider& other) override;
    /// A player standing on the trap when it arms dies in the next step.
    void onTriggerStay(Collider& other) override;

    static void describe(TypeBuilder<SpikeController>& t) {
        t.field("EnableCollider", &SpikeController::EnableCollider)
            .handler("SetEnableCollider", &SpikeController::SetEnableCollider);
    }

private:
    void touch(Collider& other);
};

}  // namespace sl::game
