// What one frame of the 3D view draws, decided from the render model alone:
// the camera (the main camera, as the camera brain left it), the visible
// renderers split into opaque draws (front to back) and translucent ones
// (back to front: materials with alpha below 1 or the "Transparent"
// shader; the vision cones), and the blob shadows in view. Pure data, so it
// is tested without a display; the GPU side only carries it out.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec3.h"

namespace sl {

class BlobShadowSet;
class Camera;
class Mesh;
class Renderer;
class RenderSystem;
class World;

/// One sub-mesh of one renderer.
struct SceneDraw {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    /// The mesh's owner when the renderer shares it (lets the GPU cache
    /// notice a mesh that died); may be null.
    std::shared_ptr<const Mesh> owner;
    int subMesh = 0;
    Mat4 model;
    Color color;
    /// "Unlit" (and "Transparent") materials ignore the light.
    bool unlit = false;
    /// From the camera to the centre of the renderer's bounds.
    float distance = 0;
};

struct ShadowDraw {
    Vec3 centre;
    float radius = 0;
    /// 0..1.
    float strength = 0;
};

struct ScenePlan {
    const Camera* camera = nullptr;
    Mat4 view;
    Mat4 projection;
    Vec3 cameraPosition;
    Color background{0.19f, 0.3f, 0.47f, 1};
    std::vector<SceneDraw> opaque;
    std::vector<SceneDraw> translucent;
    std::vector<ShadowDraw> shadows;
};

/// The camera a frame is drawn from: the main camera, else the live camera
/// of lowest depth (first registered on ties); null when none is live.
const Camera* drawingCamera(const World& world, const RenderSystem& model);

/// Fills `out` for `camera` (nothing but the background without one). Only
/// renderers the last culling pass found visible are drawn; sub-mesh i is
/// drawn with slot i's draw colour (property block over material).
void planScene(const RenderSystem& model, const Camera* camera, const BlobShadowSet* shadows,
               ScenePlan& out);

}  // namespace sl
