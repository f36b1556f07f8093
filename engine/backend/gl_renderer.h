// The OpenGL drawing layer: carries out a ScenePlan (lit flat-colour meshes,
// blob shadows, translucent lifted fans) and the interface geometry into an
// offscreen frame, which is then shown in the window and kept for
// screenshots. Keeps the GPU copies of meshes (by mesh and version) and the
// textures it is asked to make. Stays within the OpenGL ES 3.0 subset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/frame_target.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace sl {

class GlPrograms;
class Mesh;
struct ScenePlan;
struct SceneDraw;
struct UiGeometry;

class GlRenderer {
public:
    struct Settings {
        /// Multisampling of the frame (1: none).
        int samples = 4;
        /// Direction towards the key light, world space.
        Vec3 lightDirection{-0.35f, 0.85f, -0.45f};
        /// Draw straight into the window's framebuffer (frame_target.h),
        /// which then needs a depth buffer and must keep its contents until
        /// the next frame (readFrame reads it back). Multisampling still
        /// draws offscreen and resolves into the window.
        bool intoWindow = kFrameIsWindow;
    };

    /// Needs a current OpenGL 3.3 (or later) core context. Null with a
    /// message when the shaders or the frame cannot be made.
    static std::unique_ptr<GlRenderer> create(const Settings& settings, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Starts a frame of `w` x `h` pixels (the frame is resized as needed).
    void beginFrame(int w, int h);
    /// The 3D view: clear to the plan's background, opaque draws, blob
    /// shadows, then translucent draws lifted off the floor.
    void drawScene(const ScenePlan& plan);
    /// The interface over the scene, in screen pixels (y up).
    void drawUi(const UiGeometry& ui);
    /// Resolves the frame; it stays readable until the next beginFrame.
    void endFrame();
    /// Copies the finished frame into the window's back buffer of `w` x `h`
    /// (nothing to do when it was drawn there).
    void blitToWindow(int w, int h);

    /// RGBA pixels of the last finished frame, top row first; empty (with
    /// w = h = 0) before the first one.
    std::vector<uint8_t> readFrame(int& w, int& h);
    int64_t framesFinished() const { return framesFinished_; }

    // --- Textures ---
    /// An RGBA texture (rows top first). `repeat` wraps coordinates past 0..1.
    uint32_t createTexture(int w, int h, const uint8_t* rgba, bool repeat);
    /// A one-channel texture read as a distance field (text).
    uint32_t createDistanceTexture(int w, int h, const uint8_t* r8);
    void deleteTexture(uint32_t id);
    uint32_t whiteTexture() const { return whiteTex_; }

    /// GPU meshes held at the moment (for tests of eviction and for stats).
    size_t cachedMeshes() const { return meshes_.size(); }
    /// Draw calls issued in the last frame (an instanced draw counts once).
    int drawCalls() const { return drawCalls_; }
    int samples() const { return samples_; }
    /// Changes the multisampling from the next frame on (clamped to what
    /// the driver offers).
    void setSamples(int samples);

private:
    struct GpuMesh;
    GlRenderer() = default;
    GpuMesh* upload(const SceneDraw& d);
    void evictStaleMeshes();
    bool makeFrame(int w, int h);
    /// Whether the multisampled frame resolves into the window (same format).
    bool resolvesIntoWindow(int w, int h);
    void releaseFrame();
    /// Instances of one mesh's sub-mesh drawn together.
    struct InstanceRun {
        GpuMesh* mesh;
        int subMesh;
        bool unlit;
        bool mirrored;
        uint32_t first, count;
    };
    void addInstance(const SceneDraw& d);
    void drawRun(const InstanceRun& run);

    Settings settings_;
    std::unique_ptr<GlPrograms> programs_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    uint32_t uiVao_ = 0, uiVbo_ = 0, quadVao_ = 0, quadVbo_ = 0, whiteTex_ = 0;
    uint32_t instanceVbo_ = 0;
    std::vector<float> instances_;
    // The frame: a multisampled target drawn into, resolved into a plain one
    // (the window's own framebuffer, 0, when drawing into the window, unless
    // the window cannot take the resolve).
    uint32_t msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    int frameW_ = 0, frameH_ = 0, samples_ = 1, maxSamples_ = 1, wantSamples_ = 0;
    bool frameMade_ = false, frameReady_ = false;
    int64_t frameCount_ = 0, framesFinished_ = 0;
    int drawCalls_ = 0;
    float viewProj_[16] = {};
};

}  // namespace sl
