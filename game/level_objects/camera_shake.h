// Shakes the follow camera for half a second on every tap of the kill button.
#pragma once

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace sl::game {

class CameraShake : public Component {
public:
    /// The level's follow camera.
    Ref<VirtualCamera> virtualCamera;
    /// That camera's noise channel, taken at the start step.
    Ref<CameraNoise> cameraNoise;

    /// `startKillEvent`: a new shake. Every tap runs its own, so an earlier
    /// tap's end also ends a later shake.
    void Kill();

    static constexpr float kShakeSeconds = 0.5f;

    static void describe(TypeBuilder<CameraShake>& t) {
        t.field("virtualCamera", &CameraShake::virtualCamera);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    Routine startShake();
    void setGain(float gain);
};

}  // namespace sl::game
