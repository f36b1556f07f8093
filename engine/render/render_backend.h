// The seam between the render model and a drawing device. The headless run
// has none; a windowed run installs one that draws the model each frame.
#pragma once

namespace sl {

class RenderSystem;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Called once a frame after culling: draw every camera's view of the
    /// renderers (RenderSystem::cameras(), renderers()).
    virtual void drawFrame(const RenderSystem& model) = 0;
};

}  // namespace sl
