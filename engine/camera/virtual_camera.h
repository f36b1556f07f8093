// A virtual camera: a candidate view for the camera brain. While live it is a
// candidate; the brain shows the live one with the highest priority, ties
// going to the one that became live last. Once a frame (before culling) it
// works out its pose: at its follow target plus an offset (or where its own
// transform is), turned towards its look-at target (or as its transform is),
// and moves its own transform there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl {

class CameraNoise;

/// How the follow offset is turned: fixed world axes, the target's heading
/// only, or the target's full rotation.
enum class FollowSpace { World, TargetHeading, Target };
std::span<const std::string_view> enumNames(FollowSpace);

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Vec3 followOffset{0, 0, -10};
    FollowSpace followSpace = FollowSpace::World;
    /// Roughly the seconds the camera takes to catch up with its follow
    /// target; 0 follows rigidly. A camera that becomes live starts in place.
    float damping = 0;
    Ref<Transform> lookAt;
    /// Added to the look-at target's position.
    Vec3 lookAtOffset{};
    float fieldOfView = 60;

    /// The noise channel on this object, or null.
    CameraNoise* noise() const;
    /// The pose worked out in the last camera update, without noise. Before the
    /// first update: the transform's pose.
    CameraPose state() const;
    /// Grows each time a camera becomes live; the later one wins a priority tie.
    uint64_t liveOrder() const { return liveOrder_; }

    static void describe(TypeBuilder<VirtualCamera>& t) {
        t.field("priority", &VirtualCamera::priority)
            .field("follow", &VirtualCamera::follow)
            .field("followOffset", &VirtualCamera::followOffset)
            .field("followSpace", &VirtualCamera::followSpace)
            .field("damping", &VirtualCamera::damping)
            .field("lookAt", &VirtualCamera::lookAt)
            .field("lookAtOffset", &VirtualCamera::lookAtOffset)
            .field("fieldOfView", &VirtualCamera::fieldOfView);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class CameraSystem;
    /// Works out the pose for a frame of `dt` scaled seconds.
    void update(float dt);

    CameraPose state_{};
    bool hasState_ = false;
    uint64_t liveOrder_ = 0;
};

}  // namespace sl
