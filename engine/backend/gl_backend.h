// The drawing backend of a windowed run: installed on the world's
// RenderSystem, it draws each frame after culling — the 3D view from the
// drawing camera (scene_pass.h, with static pieces batched:
// static_batcher.h), then the interface from the UiSystem's draw
// list with the buttons' state tints laid on first — into the renderer's
// frame, and hands the finished frame to the window (onFrameDrawn).
#pragma once

#include <functional>

#include "engine/backend/scene_pass.h"
#include "engine/backend/static_batcher.h"
#include "engine/backend/ui_painter.h"
#include "engine/render/render_backend.h"

namespace sl {

class GlRenderer;
class World;

class GlBackend : public RenderBackend {
public:
    /// Every argument must outlive the backend.
    GlBackend(World& world, GlRenderer& gl, UiResources& resources);

    void drawFrame(const RenderSystem& model) override;

    /// Called after each frame is drawn (the window shows it).
    std::function<void()> onFrameDrawn;

    /// The last frame's plan and interface geometry (statistics, tests).
    const ScenePlan& lastPlan() const { return plan_; }
    const UiGeometry& lastUi() const { return ui_; }

private:
    World& world_;
    GlRenderer& gl_;
    UiPainter painter_;
    StaticBatcher batcher_;
    ScenePlan plan_;
    UiGeometry ui_;
};

}  // namespace sl
