// Choosing the camera and sorting the frame's draws.
#include "engine/backend/scene_pass.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/blob_shadow_set.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace sl {

namespace {

// Turns the render model into a ScenePlan: drawingCamera picks the view, and planScene fills the
// lists for it. Each visible renderer is split into one SceneDraw per non-empty sub-mesh, filed as
// opaque or translucent and then sorted by distance. Blob shadows are tested against the camera's
// frustum separately and keep the order of their set. The helper meshOwner finds the shared
// pointer behind a renderer's mesh asset, so that a draw can carry ownership beside its raw mesh
// pointer.
std::shared_ptr<const Mesh> meshOwner(const Renderer& r) {
    if (dynamic_cast<const MeshRenderer*>(&r)) {
        if (auto* f = r.object().getComponent<MeshFilter>())
            return f->mesh.asset;
    } else if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        return s->mesh.asset;
    }
    return nullptr;
}

}  // namespace

const Camera* drawingCamera(const World& world, const RenderSystem& model) {
    if (const Camera* main = Camera::main(world))
        return main;
    const Camera* best = nullptr;
    for (const Camera* c : model.cameras()) {
        // The strict comparison is what keeps the earlier camera on a tie: depths 2, 0, 0 select
        // the second camera.
        if (c->isLive() && (!best || c->depth < best->depth))
            best = c;
    }
    return best;
}

void planScene(const RenderSystem& model, const Camera* camera, const BlobShadowSet* shadows,
               ScenePlan& out) {
    out.camera = camera;
    // The lists are emptied before the camera check, so a reused plan never shows the previous
    // frame's draws when there is no camera.
    out.opaque.clear();
    out.translucent.clear();
    out.shadows.clear();
    if (!camera)
        return;
    out.view = camera->worldToCameraMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraPosition = camera->transform().position();
    out.background = camera->backgroundColor;

    for (const Renderer* r : model.renderers()) {
        if (!r->isVisible())
            continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0)
            continue;
        std::shared_ptr<const Mesh> owner = meshOwner(*r);
        // The drawn mesh can differ from the asset. The owner is kept only when it points at the
        // very mesh being drawn; otherwise it would vouch for the lifetime of the wrong object.
        if (owner.get() != mesh)
            owner.reset();
        Mat4 m = r->localToWorld();
        // One distance serves the whole renderer, so its sub-meshes tie and the stable sorts below
        // keep them in index order.
        float distance = (r->bounds().center() - out.cameraPosition).length();
        for (int i = 0; i < mesh->subMeshCount(); ++i) {
            if (mesh->triangles(i).empty())
                continue;
            SceneDraw d;
            d.renderer = r;
            d.mesh = mesh;
            d.owner = owner;
            d.subMesh = i;
            d.model = m;
            d.color = r->drawColor(static_cast<size_t>(i));
            d.distance = distance;
            const Material* mat = r->sharedMaterial(static_cast<size_t>(i));
            bool transparentShader = mat && mat->shader == "Transparent";
            d.unlit = mat && (mat->shader == "Unlit" || transparentShader);
            if (d.color.a <= 0)
                continue;
            // Either condition is enough: alpha 0.5 goes to the translucent list under any shader,
            // and so does alpha 1 with the "Transparent" shader.
            if (d.color.a < 1 || transparentShader)
                out.translucent.push_back(std::move(d));
            else
                out.opaque.push_back(std::move(d));
        }
    }
    // Front to back lets the depth test skip hidden work; translucent layers
    // blend back to front. Ties keep registration order.
    std::stable_sort(
        out.opaque.begin(), out.opaque.end(),
        [](const SceneDraw& a, const SceneDraw& b) { return a.distance < b.distance; });
    std::stable_sort(
        out.translucent.begin(), out.translucent.end(),
        [](const SceneDraw& a, const SceneDraw& b) { return a.distance > b.distance; });

    if (!shadows)
        return;
    Frustum f = camera->frustum();
    for (const BlobShadow* s : shadows->shadows()) {
        // Written as negated comparisons so that a NaN radius or strength is skipped as well as
        // zero and negative ones.
        if (!s->isLive() || !(s->radius > 0) || !(s->strength > 0))
            continue;
        Vec3 c = s->groundPoint();
        // A thin box around the disc stands in for it in the frustum test: radius 0.5 gives a box
        // 1 wide, 0.1 high and 1 deep.
        Bounds b = Bounds::fromCenterSize(c, {2 * s->radius, 0.1f, 2 * s->radius});
        if (!f.intersects(b))
            continue;
        out.shadows.push_back({c, s->radius, std::min(s->strength, 1.0f)});
    }
}

}  // namespace sl
