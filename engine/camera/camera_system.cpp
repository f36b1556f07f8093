// Virtual camera bookkeeping and the per-frame camera update.
#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/world.h"

namespace sl {

// Components join and leave the lists here, and the render system calls beforeCull, which moves
// the live cameras, picks one and hands it to each live brain. The lists hold plain pointers to
// components owned elsewhere, so a component must be removed before it is freed.
CameraSystem::CameraSystem(World& world) : world_(world), render_(ensureRenderSystem(world)) {
    render_.addPreCullListener(*this, RenderSystem::kCameraOrder);
}

CameraSystem::~CameraSystem() {
    render_.removePreCullListener(*this);
}

void CameraSystem::beforeCull() {
    float scaled = world_.time().deltaTime;
    float unscaled = world_.time().unscaledDeltaTime;
    // Snapshots: a camera's update does not switch objects, but game hooks may.
    std::vector<VirtualCamera*> cams = cameras_;
    for (VirtualCamera* vc : cams) {
        if (vc->isLive())
            vc->update(scaled);
    }
    // Chosen after the updates, so a change of priority or liveness made during them already
    // counts in this frame.
    VirtualCamera* active = activeCamera();
    std::vector<CameraBrain*> brains = brains_;
    for (CameraBrain* b : brains) {
        if (b->isLive())
            b->update(active, b->ignoreTimeScale ? unscaled : scaled);
    }
}

void CameraSystem::addVirtualCamera(VirtualCamera& vc) {
    if (std::find(cameras_.begin(), cameras_.end(), &vc) == cameras_.end())
        cameras_.push_back(&vc);
    // Outside the duplicate check: adding a listed camera again still makes it the latest in ties.
    vc.liveOrder_ = ++nextLiveOrder_;
}

void CameraSystem::removeVirtualCamera(VirtualCamera& vc) {
    std::erase(cameras_, &vc);
}

void CameraSystem::addBrain(CameraBrain& b) {
    if (std::find(brains_.begin(), brains_.end(), &b) == brains_.end())
        brains_.push_back(&b);
}

void CameraSystem::removeBrain(CameraBrain& b) {
    std::erase(brains_, &b);
}

VirtualCamera* CameraSystem::activeCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* vc : cameras_) {
        if (!vc->isLive())
            continue;
        // With priority and live order (10, 1), (10, 3) and (5, 4), the second wins: order counts
        // only between equal priorities.
        if (!best || vc->priority > best->priority ||
            (vc->priority == best->priority && vc->liveOrder() > best->liveOrder()))
            best = vc;
    }
    return best;
}

CameraSystem& ensureCameraSystem(World& world) {
    if (auto* cs = world.system<CameraSystem>())
        return *cs;
    auto& cs = world.addSystem<CameraSystem>(world);
    // Virtual cameras enabled before the system existed could not register, as onEnable only looks
    // for an existing system.
    for (VirtualCamera* vc : world.findObjectsOfType<VirtualCamera>())
        cs.addVirtualCamera(*vc);
    for (CameraBrain* b : world.findObjectsOfType<CameraBrain>())
        cs.addBrain(*b);
    return cs;
}

}  // namespace sl
