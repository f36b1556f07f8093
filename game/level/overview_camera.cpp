// The level overview before play.
#include "game/level/overview_camera.h"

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
    // Switched off in the frame of the cut: the brain gets its blend back.
    if (CameraBrain* brain = cutBrain_.get())
        brain->defaultBlendTime = cutBlend_;
    cutBrain_.reset();
}

void OverviewCamera::cutIn() {
    Camera* main = Camera::main(world());
    CameraBrain* brain = main ? main->object().getComponent<CameraBrain>() : nullptr;
    if (!brain || cutBrain_)
        return;
    cutBrain_ = brain;
    cutBlend_ = brain->defaultBlendTime;
    // The brain reads its blend time when the shown camera changes, later in
    // this frame; the blend to the follow camera at Play keeps its own.
    brain->defaultBlendTime = 0;
    startRoutine(RestoreBlend());
}

Routine OverviewCamera::RestoreBlend() {
    co_await WaitEndOfFrame{};
    if (CameraBrain* brain = cutBrain_.get())
        brain->defaultBlendTime = cutBlend_;
    cutBrain_.reset();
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
