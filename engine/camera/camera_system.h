// The world's virtual camera system: the live virtual cameras and brains.
// Once a frame, as a pre-cull listener of the RenderSystem (after every late
// per-frame step, before culling), it updates each live
// virtual camera and then each brain, so the frame is culled and drawn from
// where the cameras end up after all movement.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/render/render_system.h"

namespace sl {

class CameraBrain;
class VirtualCamera;
class World;

class CameraSystem : public WorldSystem, public PreCullListener {
public:
    SystemOrder order() const override { return SystemOrder::Camera; }
    /// Adds the world's RenderSystem first when it has none.
    explicit CameraSystem(World& world);
    ~CameraSystem() override;

    void beforeCull() override;

    /// Registration, by the components themselves while live.
    void addVirtualCamera(VirtualCamera& vc);
    void removeVirtualCamera(VirtualCamera& vc);
    void addBrain(CameraBrain& b);
    void removeBrain(CameraBrain& b);

    /// The live virtual camera with the highest priority; on a tie the one
    /// that became live last. Null when none is live.
    VirtualCamera* activeCamera() const;
    const std::vector<VirtualCamera*>& virtualCameras() const { return cameras_; }

private:
    World& world_;
    RenderSystem& render_;
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    uint64_t nextLiveOrder_ = 0;
};

/// The world's camera system (and render system), added on first call.
/// Virtual cameras and brains already live then are registered with it.
CameraSystem& ensureCameraSystem(World& world);

}  // namespace sl
