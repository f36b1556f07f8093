// The loss panel's tumbling model and drifting backdrop.
#include "game/player/loose_controller.h"

#include <numbers>

#include "engine/core/world.h"

namespace sl::game {

// Drifts the backdrop from the first update, but leaves the model alone until the routine started
// here sets canRotate. From then on each frame draws the model toward local x = 0 and turns it
// about two axes in turn.
void LooseController::onEnable() {
    if (Object* main = world().findWithTag("MainCamera"))
        brain_ = main->getComponent<CameraBrain>();
    if (CameraBrain* brain = brain_.get())
        brain->defaultBlendTime = 0;
    startRoutine(StartRotating());
}

Routine LooseController::StartRotating() {
    co_await WaitRealSeconds{kStartDelay};
    canRotate = true;
}

void LooseController::onUpdate() {
    for (const Ref<Transform>& ref : sprites) {
        Transform* piece = ref.get();
        if (!piece)
            continue;
        Vec3 p = piece->localPosition();
        p.x += kDrift;
        // Overshoot is dropped: the piece restarts exactly at -15.22.
        if (p.x >= kWrap)
            p.x = -kWrap;
        piece->setLocalPosition(p);
    }
    Transform* model = Player.get();
    if (!canRotate || !model)
        return;
    const Vec3 p = model->localPosition();
    // Closes 2% of the remaining gap, so x = 10 becomes 9.8, then 9.604.
    model->setLocalPosition({p.x + (0 - p.x) * kCentring, p.y, p.z});
    constexpr float degrees = kTumbleRadians * 180.0f / std::numbers::pi_v<float>;
    model->rotate(transform().forward(), degrees, Space::Self);
    model->rotate(Vec3::right(), degrees, Space::Self);
}

}  // namespace sl::game
