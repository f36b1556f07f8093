// Choosing, blending and applying the shown camera pose.
#include "engine/camera/camera_brain.h"

#include <array>

#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace sl {

// Eases between virtual camera poses and writes the result to the brain's own object. Each update
// takes the chosen camera, starts, advances or ends a blend, lays that camera's noise over the
// pose, and stores it in output_ before moving the transform. The stored pose is also where the
// next blend starts.
std::span<const std::string_view> enumNames(BlendStyle) {
    static constexpr std::array<std::string_view, 5> kNames = {"Cut", "EaseInOut", "Linear",
                                                               "EaseIn", "EaseOut"};
    return kNames;
}

float blendWeight(BlendStyle style, float t) {
    t = clamp01(t);
    switch (style) {
        case BlendStyle::Cut:
            return 1;
        case BlendStyle::Linear:
            return t;
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1 - (1 - t) * (1 - t);
        case BlendStyle::EaseInOut:
            break;
    }
    // Smoothstep: flat at both ends, so t = 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0)
        return 1;
    return static_cast<float>(std::min(blendElapsed_ / blendDuration_, 1.0));
}

void CameraBrain::update(VirtualCamera* next, float dt) {
    // Taken and cleared before the null check, so a request lapses even when no camera is live.
    const bool cut = cutNext_;
    cutNext_ = false;
    if (!next) {
        // Forgetting the camera makes the next one cut in instead of blending.
        active_.reset();
        blending_ = false;
        return;
    }
    if (next != active_.get()) {
        bool hadCamera = active_.get() != nullptr && hasOutput_;
        if (hadCamera && !cut && defaultBlendTime > 0 && blendStyle != BlendStyle::Cut) {
            // output_ may itself be mid-blend and includes noise, so an interrupted blend carries
            // on without a jump.
            from_ = output_;
            blending_ = true;
            // Time is not added on this frame, so its weight is 0 and the old pose shows once
            // more.
            blendElapsed_ = 0;
            blendDuration_ = defaultBlendTime;
        } else {
            blending_ = false;
        }
        active_ = next;
    } else if (blending_) {
        blendElapsed_ += dt;
    }

    CameraPose pose = next->state();
    if (blending_) {
        // A small tolerance so that a blend of N frames of dt ends on the Nth.
        if (blendElapsed_ + 1e-6 >= blendDuration_) {
            blending_ = false;
        } else {
            float t = static_cast<float>(blendElapsed_ / blendDuration_);
            pose = blend(from_, pose, blendWeight(blendStyle, t));
        }
    }
    // Applied after blending, so the new camera's noise is at full strength from the blend's first
    // frame.
    if (CameraNoise* n = next->noise(); n && n->isLive())
        n->apply(pose);

    output_ = pose;
    hasOutput_ = true;
    transform().setPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = getComponent<Camera>())
        cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::onEnable() {
    active_.reset();
    blending_ = false;
    // With no output to blend from, the first update after enabling cuts.
    hasOutput_ = false;
    if (auto* cs = world().system<CameraSystem>())
        cs->addBrain(*this);
}

void CameraBrain::onDisable() {
    if (auto* cs = world().system<CameraSystem>())
        cs->removeBrain(*this);
}

}  // namespace sl
