// Virtual camera placement and registration.
#include "engine/camera/virtual_camera.h"

#include <array>
#include <cmath>

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/core/world.h"

namespace sl {

// Each update works out a pose from the targets, writes it to the transform and keeps it in
// state_, from which the next update eases. Enabling clears that state and joins the camera system
// if there is one; disabling leaves it. The names below must stay in enumerator order.
std::span<const std::string_view> enumNames(FollowSpace) {
    static constexpr std::array<std::string_view, 3> kNames = {"World", "TargetHeading", "Target"};
    return kNames;
}

CameraNoise* VirtualCamera::noise() const {
    return getComponent<CameraNoise>();
}

CameraPose VirtualCamera::state() const {
    if (hasState_)
        return state_;
    return {transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::update(float dt) {
    Vec3 pos = transform().position();
    if (Transform* target = follow.get()) {
        Vec3 offset = followOffset;
        if (followSpace == FollowSpace::Target)
            offset = target->rotation() * offset;
        else if (followSpace == FollowSpace::TargetHeading)
            offset = Quat::euler(0, headingOf(target->forward()), 0) * offset;
        Vec3 desired = target->position() + offset;
        if (damping > 0 && hasState_) {
            // Exponential easing: with damping 0.5 and dt 0.5, k is 1 - e^-1, about 0.63 of the
            // gap. Two steps of 0.25 cover the same share of the way to a still target, so frame
            // rate hardly matters. A negative dt counts as 0.
            float k = 1.0f - std::exp(-std::max(dt, 0.0f) / damping);
            pos = lerp(state_.position, desired, k);
        } else {
            pos = desired;
        }
        transform().setPosition(pos);
    }
    Quat rot = transform().rotation();
    if (Transform* aim = lookAt.get()) {
        Vec3 dir = aim->position() + lookAtOffset - pos;
        // A target within about 0.00001 units gives no usable direction, so the present rotation
        // stays.
        if (dir.sqrLength() > 1e-10f) {
            rot = Quat::lookRotation(dir);
            transform().setRotation(rot);
        }
    }
    state_ = {pos, rot, fieldOfView};
    hasState_ = true;
    if (CameraNoise* n = noise(); n && n->isLive())
        n->advance(dt);
}

void VirtualCamera::onEnable() {
    // Otherwise a damped camera would glide in from its old pose.
    hasState_ = false;
    if (auto* cs = world().system<CameraSystem>())
        cs->addVirtualCamera(*this);
}

void VirtualCamera::onDisable() {
    if (auto* cs = world().system<CameraSystem>())
        cs->removeVirtualCamera(*this);
}

}  // namespace sl
