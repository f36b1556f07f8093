// The level overview before play.
#include "game/level/overview_camera.h"

#include "engine/camera/virtual_camera.h"
#include "game/common/event_controller.h"

namespace sl::game {

void OverviewCamera::describe(TypeBuilder<OverviewCamera>& /*t*/) {}

void OverviewCamera::onEnable() {
    EventController::gameStart.join(*this, &OverviewCamera::GameStart);
    show(!over_);
}

void OverviewCamera::onDisable() {
    EventController::gameStart.leave(*this, &OverviewCamera::GameStart);
}

void OverviewCamera::GameStart(bool /*b*/) {
    over_ = true;
    show(false);
}

void OverviewCamera::show(bool on) {
    if (VirtualCamera* camera = getComponent<VirtualCamera>(); camera && camera->enabled() != on)
        camera->setEnabled(on);
}

}  // namespace sl::game
