// The level overview before play.
#include "game/level/overview_camera.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/common/event_controller.h"

namespace sl::game {

void OverviewCamera::describe(TypeBuilder<OverviewCamera>& /*t*/) {}

void OverviewCamera::onEnable() {
    EventController::gameStart.join(*this, &OverviewCamera::GameStart);
    if (!over_ && !opened_) {
        opened_ = true;
        cutIn();
    }
    show(!over_);
}

void OverviewCamera::onDisable() {
    EventController::gameStart.leave(*this, &OverviewCamera::GameStart);
}

void OverviewCamera::cutIn() {
    // The brain changes to the overview at its update later in this frame;
    // the blend to the follow camera at Play keeps the brain's own time.
    Camera* main = Camera::main(world());
    if (CameraBrain* brain = main ? main->object().getComponent<CameraBrain>() : nullptr)
        brain->cutAtNextUpdate();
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
