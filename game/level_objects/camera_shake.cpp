// The kill shake.
#include "game/level_objects/camera_shake.h"

#include "game/common/event_controller.h"

namespace sl::game {

// Paired with the leave in onDisable, so a disabled shake gets no kill events.
void CameraShake::onEnable() {
    EventController::startKillEvent.join(*this, &CameraShake::Kill);
}

void CameraShake::onDisable() {
    EventController::startKillEvent.leave(*this, &CameraShake::Kill);
}

void CameraShake::onStart() {
    if (VirtualCamera* camera = virtualCamera.get())
        cameraNoise = camera->noise();
}

void CameraShake::Kill() {
    startRoutine(startShake());
}

void CameraShake::setGain(float gain) {
    if (CameraNoise* noise = cameraNoise.get())
        noise->amplitudeGain = gain;
}

// Taps at 0 s and 0.3 s both set the gain to 1; the first run sets it to 0 at 0.5 s, 0.2 s into
// the second.
Routine CameraShake::startShake() {
    setGain(1);
    co_await WaitSeconds{kShakeSeconds};
    setGain(0);
}

}  // namespace sl::game
