// One drawn frame: scene, interface, hand-over to the window.
#include "engine/backend/gl_backend.h"

#include "engine/backend/gl_renderer.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow_set.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace sl {

GlBackend::GlBackend(World& world, GlRenderer& gl, UiResources& resources)
    : world_(world), gl_(gl), painter_(resources) {}

void GlBackend::drawFrame(const RenderSystem& model) {
    gl_.beginFrame(model.screenWidth(), model.screenHeight());
    planScene(model, drawingCamera(world_, model), world_.system<BlobShadowSet>(), plan_);
    if (plan_.camera)
        batcher_.apply(model, plan_);
    gl_.drawScene(plan_);
    if (UiSystem* ui = world_.system<UiSystem>()) {
        // The interface lays its tints in its own present step, which may
        // come after this one in the frame; laying them now shows a press in
        // the frame it happens.
        ui->present();
        painter_.paint(*ui, ui->drawList(), ui_);
        gl_.drawUi(ui_);
    } else {
        ui_.clear();
    }
    gl_.endFrame();
    if (onFrameDrawn)
        onFrameDrawn();
}

}  // namespace sl
