// The camera brain: sits on the main camera and, once a frame before culling,
// moves it to the pose of the active virtual camera (the live one with the
// highest priority, ties to the one live last). When the active camera
// changes it blends from the pose shown at that moment to the new camera over
// defaultBlendTime seconds (read at the moment of the change; 0 cuts), with
// the blend style's easing. The active camera's noise is added on top. The
// field of view goes to the Camera on the same object. With no live virtual
// camera the camera is left where it is.
#pragma once

#include <span>
#include <string_view>

#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace sl {

class CameraSystem;
class VirtualCamera;

enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };
std::span<const std::string_view> enumNames(BlendStyle);
/// The eased blend weight at progress t in [0, 1].
float blendWeight(BlendStyle style, float t);

class CameraBrain : public Component {
public:
    /// Seconds a change of active camera takes to blend; 0 cuts.
    float defaultBlendTime = 2;
    BlendStyle blendStyle = BlendStyle::EaseInOut;
    /// Blend on real time, so blends finish while the time scale is 0.
    bool ignoreTimeScale = false;

    /// The virtual camera shown (or blended to); null when none is live.
    VirtualCamera* activeCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    /// How far the running blend has got, 0..1; 1 when not blending.
    float blendProgress() const;
    /// The pose written to the camera in the last update.
    const CameraPose& output() const { return output_; }
    /// A change of active camera at the brain's next update cuts, whatever
    /// the blend time; the request lapses with that update.
    void cutAtNextUpdate() { cutNext_ = true; }

    static void describe(TypeBuilder<CameraBrain>& t) {
        t.field("defaultBlendTime", &CameraBrain::defaultBlendTime)
            .field("blendStyle", &CameraBrain::blendStyle)
            .field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class CameraSystem;
    void update(VirtualCamera* next, float dt);

    Ref<VirtualCamera> active_;
    CameraPose from_{};
    CameraPose output_{};
    bool hasOutput_ = false;
    bool blending_ = false;
    bool cutNext_ = false;
    double blendElapsed_ = 0;
    double blendDuration_ = 0;
};

}  // namespace sl
