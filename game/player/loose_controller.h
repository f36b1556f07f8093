// The loss panel's model: a copy of the player tumbling end over end towards
// the centre line over a backdrop that drifts sideways. It counts frames, not
// game time, because the loss freezes the game.
#pragma once

#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace sl::game {

class LooseController : public Component {
public:
    /// The player model shown on the panel.
    Ref<Transform> Player;
    /// Backdrop pieces that drift right and wrap around.
    std::vector<Ref<Transform>> sprites;
    /// Set 0.6 s (real time) after the panel opens; the model moves only then.
    bool canRotate = false;

    /// Drift per frame and the wrap of the backdrop (local x).
    static constexpr float kDrift = 0.01f;
    static constexpr float kWrap = 15.22f;
    /// Share of the way to the centre line per frame, and the tumble per frame.
    static constexpr float kCentring = 0.02f;
    static constexpr float kTumbleRadians = 0.02f;
    static constexpr float kStartDelay = 0.6f;

    static void describe(TypeBuilder<LooseController>& t) {
        t.field("Player", &LooseController::Player)
            .field("sprites", &LooseController::sprites)
            .field("canRotate", &LooseController::canRotate);
    }

protected:
    /// Camera changes cut from now on; the tumble starts 0.6 s later.
    void onEnable() override;
    void onUpdate() override;

private:
    Routine StartRotating();

    Ref<CameraBrain> brain_;
};

}  // namespace sl::game
