// The world's render model: the live renderers and cameras, the screen size,
// and the per-frame present pass. present() runs after the late per-frame
// steps: it first lets the pre-cull listeners place things that follow all
// movement (the camera brains), then culls every renderer against
// every live camera, then hands the frame to the drawing backend if there is
// one. Culling runs headless too, so visibility-gated code behaves the same.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/render/frustum.h"

namespace sl {

class Camera;
class Renderer;
class Transform;
class RenderBackend;
class World;

/// Work that must run once a frame after all movement and before culling.
class PreCullListener {
public:
    virtual ~PreCullListener() = default;
    virtual void beforeCull() = 0;
};

class RenderSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Render; }
    /// Headless screen: portrait 9:16.
    static constexpr int kDefaultScreenWidth = 720;
    static constexpr int kDefaultScreenHeight = 1280;

    /// Listener order of the virtual camera brains.
    static constexpr int kCameraOrder = 100;

    void present() override;
    /// Marks each registered renderer visible or not against the live cameras.
    void cull();

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    /// Set by the window on start and resize; sizes below 1 become 1.
    void setScreenSize(int width, int height);

    /// Registration, by the components themselves while live.
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    /// In order of registration.
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    /// Listeners run in increasing order, ties in order of addition. The
    /// listener must remove itself before it is destroyed.
    void addPreCullListener(PreCullListener& l, int order);
    void removePreCullListener(PreCullListener& l);

    /// The backend must outlive the system or be reset to null first.
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    /// Culling passes run so far.
    int64_t cullCount() const { return cullCount_; }

private:
    struct Listener {
        PreCullListener* listener;
        int order;
    };
    std::vector<Renderer*> renderers_;
    // The renderers' transforms, in the same order: culling walks this flat
    // list to ask for each renderer's memory before it reaches it.
    std::vector<const Transform*> transforms_;
    std::vector<Camera*> cameras_;
    std::vector<Frustum> frustums_;  // this frame's live cameras, for cull()
    std::vector<Listener> listeners_;
    RenderBackend* backend_ = nullptr;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    int64_t cullCount_ = 0;
};

/// The world's render system, added on first call. Renderers and cameras
/// already live at that moment are registered with it.
RenderSystem& ensureRenderSystem(World& world);

}  // namespace sl
