// OpenGL drawing: the frame, the GPU mesh cache, instanced scene draws,
// shadows, translucent fans and the interface batches.
#include "engine/backend/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gl.h"
#include "engine/backend/gl_programs.h"
#include "engine/backend/mesh_stream.h"
#include "engine/backend/scene_pass.h"
#include "engine/backend/ui_geometry.h"
#include "engine/core/log.h"
#include "engine/math/mat4.h"
#include "engine/render/mesh.h"

namespace sl {

namespace {

// Expands along the first row. The sign tells whether the matrix mirrors: a scale of (-1, 1, 1)
// gives -1, while (-1, -1, 1) is a half turn and gives 1.
float determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

/// The inverse transpose of the model's upper 3x3, column-major.
void normalMatrix(const Mat4& model, float out[9]) {
    // Reading the inverse at (c, r) while writing column c, row r does the transposing. A scale of
    // (2, 1, 1) gives 0.5 on x, which keeps normals perpendicular to stretched faces. The results
    // are not of unit length; the fragment shader normalises them.
    Mat4 inv = model.inverse();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = inv.at(c, r);
    }
}

// Frames that an unused mesh stays on the GPU before it is dropped.
constexpr int64_t kMeshKeepFrames = 300;

// Floats per instance: model matrix, normal matrix, colour.
constexpr int kInstanceFloats = 16 + 9 + 4;
// Locations 3 to 10 in the mesh vertex shader: four model columns, three normal columns, one
// colour. Change both together.
constexpr GLuint kFirstInstanceAttribute = 3;

}  // namespace

// The GPU copy of one mesh, kept in meshes_ under the mesh's address. version and vertexCount
// record what was last uploaded; upload compares them with the mesh to decide whether the copy
// still holds.
struct GlRenderer::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    size_t vertexCount = 0;
    std::weak_ptr<const Mesh> owner;
    bool hasOwner = false;
    std::vector<MeshStream::Range> ranges;
    int64_t lastUsed = 0;
    // Buffer sizes in bytes. A mesh that changes after its first upload is
    // rewritten in place from then on, its buffers grown only when too small.
    size_t vboBytes = 0, iboBytes = 0;
    // Set by the second upload and not cleared again, so one change is enough to give later
    // allocations spare room.
    bool changing = false;

    // Runs when the entry leaves meshes_, so the context must be current then. Names still 0 are
    // ignored.
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// Needs a current context. Returns null with error filled when the shaders or the setup fail; the
// half-built renderer then frees what it made.
std::unique_ptr<GlRenderer> GlRenderer::create(const Settings& settings, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->settings_ = settings;
    r->programs_ = GlPrograms::create(error);
    if (!r->programs_)
        return nullptr;

    // Only the name is made here. drawScene fills the buffer each frame and drawRun points the
    // attributes into it.
    glGenBuffers(1, &r->instanceVbo_);
    glGenVertexArrays(1, &r->uiVao_);
    glGenBuffers(1, &r->uiVbo_);
    glBindVertexArray(r->uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->uiVbo_);
    const GLsizei uiStride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    // UiVertex must hold position (2 floats), texture coordinates (2) and colour (4) in this
    // order: the offsets are 0, 2 and 4 floats.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(4 * sizeof(float)));

    // Two triangles that share the diagonal from (-1, -1) to (1, 1): the six vertices each shadow
    // draws.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &r->quadVao_);
    glGenBuffers(1, &r->quadVbo_);
    glBindVertexArray(r->quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // drawUi knows this texture by its id and draws its batches as plain colour.
    const uint8_t white[4] = {255, 255, 255, 255};
    r->whiteTex_ = r->createTexture(1, 1, white, false);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    r->maxSamples_ = std::max(1, static_cast<int>(maxSamples));
    // Asking for 8 samples where the limit is 4 gives 4; asking for 0 gives 1, which means no
    // multisampling.
    r->samples_ = std::clamp(settings.samples, 1, r->maxSamples_);
    // OpenGL keeps an error until it is read, so one check covers all the setup calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up";
        return nullptr;
    }
    return r;
}

// The shader programs go with the members after this body, so the context must stay current until
// the destructor has finished.
GlRenderer::~GlRenderer() {
    meshes_.clear();
    releaseFrame();
    GLuint bufs[] = {uiVbo_, quadVbo_, instanceVbo_};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {uiVao_, quadVao_};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &whiteTex_);
}

// Can be called at any stage: OpenGL ignores names that are 0, and zeroing them here makes a
// second call harmless. Clearing frameMade_ makes the next beginFrame build a frame again.
void GlRenderer::releaseFrame() {
    GLuint fbos[] = {msFbo_, fbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msColor_, msDepth_, color_, depth_};
    glDeleteRenderbuffers(4, rbs);
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    frameW_ = frameH_ = 0;
    frameMade_ = frameReady_ = false;
}

// Drawing offscreen, fbo_ always exists and msFbo_ joins it when multisampling. Drawing into the
// window, fbo_ stays 0, which names the window itself, unless the multisampled frame cannot
// resolve there directly. On failure everything is released and false comes back.
bool GlRenderer::makeFrame(int w, int h) {
    releaseFrame();
    // Drawn into the window, the frame takes the format of WebGL's canvas
    // without alpha, so that multisampling can resolve straight into it.
    const GLenum colorFormat = settings_.intoWindow ? GL_RGB8 : GL_RGBA8;
    // Makes one framebuffer with colour and depth. When it turns out incomplete its objects stay
    // behind, and the caller has to release them.
    auto target = [&](GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        // A sample count of 0 asks for ordinary single-sample storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, colorFormat, w,
                                         h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                         GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    auto cannot = [&] {
        logLine("render: cannot make a frame of " + std::to_string(w) + " x " + std::to_string(h));
        releaseFrame();
        return false;
    };
    if (!settings_.intoWindow && !target(fbo_, color_, depth_, 1))
        return cannot();
    // Failed multisampling is not fatal: the frame goes on with one sample, and samples_ stays 1
    // until setSamples asks again. The partial objects must go and msFbo_ must return to 0,
    // because beginFrame and endFrame choose their path by it.
    if (samples_ > 1 && !target(msFbo_, msColor_, msDepth_, samples_)) {
        logLine("render: no multisampling at " + std::to_string(samples_) + " samples");
        samples_ = 1;
        glDeleteFramebuffers(1, &msFbo_);
        GLuint rbs[] = {msColor_, msDepth_};
        glDeleteRenderbuffers(2, rbs);
        msFbo_ = msColor_ = msDepth_ = 0;
    }
    // A resolve needs the same format on both sides; a window whose format
    // differs gets the frame through a plain one, resolved into and copied.
    if (settings_.intoWindow && msFbo_ && !resolvesIntoWindow(w, h)) {
        logLine("render: multisampling resolves through a copy into this window");
        // With fbo_ present, endFrame takes two steps: msFbo_ resolves into fbo_, and fbo_ is then
        // copied to the window.
        if (!target(fbo_, color_, depth_, 1))
            return cannot();
    }
    // The size is recorded only once everything is complete, as beginFrame compares against it to
    // decide on a rebuild.
    frameW_ = w;
    frameH_ = h;
    frameMade_ = true;
    return true;
}

// Finds out by trying: a resolve between formats that do not match raises an OpenGL error. The
// pixels copied here mean nothing, and endFrame later copies the finished frame over them.
bool GlRenderer::resolvesIntoWindow(int w, int h) {
    // Empties the queue of earlier errors, so that the check below speaks only of the blit.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// The lower bound of 1 matters, because a wantSamples_ of 0 means that no request is waiting.
void GlRenderer::setSamples(int samples) {
    // The frame is remade at the next beginFrame: the last one stays readable.
    wantSamples_ = std::clamp(samples, 1, maxSamples_);
}

// Starts a frame; drawScene, drawUi and endFrame follow in that order. If the frame cannot be
// made, frameMade_ stays false and those three return at once.
void GlRenderer::beginFrame(int w, int h) {
    // A window shrunk to nothing still gets a frame of 1 x 1, since attachments of size zero make
    // a framebuffer incomplete.
    w = std::max(w, 1);
    h = std::max(h, 1);
    bool resample = wantSamples_ > 0 && wantSamples_ != samples_;
    if (resample)
        samples_ = wantSamples_;
    wantSamples_ = 0;
    if ((resample || w != frameW_ || h != frameH_ || !frameMade_) && !makeFrame(w, h))
        return;
    // Counts only frames that could be begun. It is the clock that lastUsed and the eviction go
    // by.
    ++frameCount_;
    drawCalls_ = 0;
    // Until endFrame sets this again, blitToWindow and readFrame do nothing, so a half-drawn frame
    // is not handed out.
    frameReady_ = false;
    // When both are 0 the drawing goes straight into the window.
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_);
    glViewport(0, 0, w, h);
    if (frameCount_ % 120 == 0)
        evictStaleMeshes();
}

// Returns the up-to-date GPU copy of the draw's mesh, building or rewriting it if needed. The
// pointer outlives later insertions into meshes_, as each entry is allocated on its own. Eviction
// happens in beginFrame, so the runs of drawScene can hold on to it.
GlRenderer::GpuMesh* GlRenderer::upload(const SceneDraw& d) {
    auto& slot = meshes_[d.mesh];
    if (!slot)
        slot = std::make_unique<GpuMesh>();
    GpuMesh& g = *slot;
    // A mesh that died may leave its address to a new one: its owner tells.
    bool stale = !g.vao || (g.hasOwner && g.owner.expired()) || g.version != d.mesh->version() ||
                 g.vertexCount != d.mesh->vertexCount();
    // An entry first drawn without an owner takes one as soon as a draw brings it.
    if (d.owner && !g.hasOwner) {
        g.owner = d.owner;
        g.hasOwner = true;
    }
    // Comes before the early return, so that a mesh drawn but never changed is not evicted.
    g.lastUsed = frameCount_;
    if (!stale)
        return &g;
    // A stale entry may still hold the dead owner of an earlier mesh at this address. Left in
    // place, it would make the entry look stale at every draw.
    if (d.owner) {
        g.owner = d.owner;
        g.hasOwner = true;
    }
    MeshStream s = buildMeshStream(*d.mesh);
    const bool fresh = !g.vao;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    } else {
        // The buffers exist already, so this is a rewrite; set before put, which sizes new storage
        // by it.
        g.changing = true;
    }
    // Contents go into the buffer there is when they fit; a changing mesh
    // gets room to grow so that a slightly larger shape next frame fits too.
    auto put = [&g](GLenum target, size_t bytes, const void* data, size_t& capacity) {
        // A capacity of 0 means no storage yet, so the first upload always allocates.
        if (capacity > 0 && bytes <= capacity) {
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
            return;
        }
        if (g.changing) {
            // A changed mesh of 1000 bytes that no longer fits gets 1500, and later shapes up to
            // 1500 are rewritten in place.
            capacity = bytes + bytes / 2;
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        } else {
            capacity = bytes;
            glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        }
    };
    // The vertex array goes first: it records the index buffer bound below and the attribute
    // pointers. Growing a buffer keeps its name, so the pointers need setting only on the first
    // upload.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    put(GL_ARRAY_BUFFER, s.vertices.size() * sizeof(float), s.vertices.data(), g.vboBytes);
    if (fresh) {
        // Position at float 0, normal at 3 and colour at 6, matching shader locations 0 to 2 and
        // the order of the mesh stream.
        const GLsizei stride = MeshStream::kStride * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(6 * sizeof(float)));
        // The instance attributes step once per instance; where they point is
        // set for each instanced draw.
        for (GLuint a = kFirstInstanceAttribute; a <= kFirstInstanceAttribute + 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    put(GL_ELEMENT_ARRAY_BUFFER, s.indices.size() * sizeof(uint32_t), s.indices.data(), g.iboBytes);
    // Unbound, so that index buffers bound later do not end up in this mesh's vertex array.
    glBindVertexArray(0);
    g.version = d.mesh->version();
    g.vertexCount = d.mesh->vertexCount();
    g.ranges = std::move(s.subMeshes);
    return &g;
}

// Dropping an entry costs only a new upload when the mesh is drawn again. A mesh last used in
// frame 100 stays at frame 400 and may go from 401 on; as the check runs every 120 frames, it can
// linger somewhat longer.
void GlRenderer::evictStaleMeshes() {
    std::erase_if(meshes_, [&](const auto& kv) {
        const GpuMesh& g = *kv.second;
        return (g.hasOwner && g.owner.expired()) || frameCount_ - g.lastUsed > kMeshKeepFrames;
    });
}

// Appends 29 floats: 16 of model matrix, 9 of normal matrix, 4 of colour. drawRun's offsets rely
// on this order.
void GlRenderer::addInstance(const SceneDraw& d) {
    float nm[9];
    normalMatrix(d.model, nm);
    instances_.insert(instances_.end(), std::begin(d.model.m), std::end(d.model.m));
    instances_.insert(instances_.end(), std::begin(nm), std::end(nm));
    instances_.insert(instances_.end(), {d.color.r, d.color.g, d.color.b, d.color.a});
}

// Draws one run of instances in a single call. The caller has the mesh program in use, the
// instance buffer filled and the winding set.
void GlRenderer::drawRun(const InstanceRun& run) {
    const MeshStream::Range& range = run.mesh->ranges[static_cast<size_t>(run.subMesh)];
    glUniform1f(programs_->mUnlit, run.unlit ? 1.0f : 0.0f);
    glBindVertexArray(run.mesh->vao);
    // An attribute pointer remembers the buffer bound when it is set. This binding sends
    // attributes 3 to 10 to the instances, while 0 to 2 keep the mesh's own buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // OpenGL ES 3.0 has no draw call with a first instance, so the pointers are moved to the run's
    // start instead. For first = 10 and offset 16 that is (10 * 29 + 16) * 4 = 1224 bytes.
    auto at = [&](int floatOffset) {
        return reinterpret_cast<void*>(
            (static_cast<uintptr_t>(run.first) * kInstanceFloats + floatOffset) * sizeof(float));
    };
    const GLuint a = kFirstInstanceAttribute;
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(a + c, 4, GL_FLOAT, GL_FALSE, stride, at(static_cast<int>(c) * 4));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(a + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(16 + static_cast<int>(c) * 3));
    // The colour follows the 16 + 9 floats of the two matrices.
    glVertexAttribPointer(a + 7, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    // range.first counts indices while OpenGL wants bytes, so index 300 becomes offset 1200.
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)),
        static_cast<GLsizei>(run.count));
    ++drawCalls_;
}

// Clears the frame, uploads meshes and gathers instances, then draws opaque runs, shadows and
// translucent runs. The blended passes come last because they need the finished colours and depth
// beneath them.
void GlRenderer::drawScene(const ScenePlan& plan) {
    if (!frameMade_)
        return;
    const Color bg = plan.background;
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the background alone remains, and the interface can still be drawn over it.
    if (!plan.camera)
        return;
    Mat4 vp = plan.projection * plan.view;
    std::copy(std::begin(vp.m), std::end(vp.m), viewProj_);
    const GlPrograms& p = *programs_;
    // The shader takes uLight as a unit vector in its dot product.
    Vec3 light = settings_.lightDirection.normalized();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Opaque draws of the same mesh, sub-mesh, lighting and handedness go
    // out as one instanced draw each (characters are many small parts);
    // translucent ones stay single, in their back-to-front order.
    instances_.clear();
    // Both lists index the one instances_ array: opaque instances first, translucent ones after
    // them.
    std::vector<InstanceRun> opaqueRuns, translucentRuns;
    {
        // members[k] holds the draws of opaqueRuns[k]. They are collected before any instance is
        // written, because a run must be contiguous while its draws may be scattered: draws A, B,
        // A become A at 0 with two instances and B at 2 with one.
        std::vector<std::vector<const SceneDraw*>> members;
        for (const SceneDraw& d : plan.opaque) {
            GpuMesh* g = upload(d);
            // A draw that names a sub-mesh the mesh lacks, or an empty one, is skipped rather than
            // read out of range.
            if (!g || d.subMesh < 0 || static_cast<size_t>(d.subMesh) >= g->ranges.size() ||
                g->ranges[static_cast<size_t>(d.subMesh)].count == 0)
                continue;
            // Part of the run's key, since the front-face winding cannot change inside one draw
            // call.
            bool mirrored = determinant3(d.model) < 0;
            size_t k = 0;
            while (k < opaqueRuns.size() &&
                   !(opaqueRuns[k].mesh == g && opaqueRuns[k].subMesh == d.subMesh &&
                     opaqueRuns[k].unlit == d.unlit && opaqueRuns[k].mirrored == mirrored))
                ++k;
            if (k == opaqueRuns.size()) {
                opaqueRuns.push_back({g, d.subMesh, d.unlit, mirrored, 0, 0});
                members.emplace_back();
            }
            members[k].push_back(&d);
        }
        for (size_t k = 0; k < opaqueRuns.size(); ++k) {
            // 58 floats already written mean that this run starts at instance 2.
            opaqueRuns[k].first = static_cast<uint32_t>(instances_.size() / kInstanceFloats);
            opaqueRuns[k].count = static_cast<uint32_t>(members[k].size());
            for (const SceneDraw* d : members[k])
                addInstance(*d);
        }
        for (const SceneDraw& d : plan.translucent) {
            GpuMesh* g = upload(d);
            if (!g || d.subMesh < 0 || static_cast<size_t>(d.subMesh) >= g->ranges.size() ||
                g->ranges[static_cast<size_t>(d.subMesh)].count == 0)
                continue;
            // Mirroring is not worked out here, as these runs are drawn with culling off and
            // winding does not matter.
            translucentRuns.push_back({g, d.subMesh, d.unlit, false,
                                       static_cast<uint32_t>(instances_.size() / kInstanceFloats),
                                       1});
            addInstance(d);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Replaces the whole store each frame, so the driver need not wait for draws still reading the
    // old instances.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);

    glUseProgram(p.mesh);
    glUniformMatrix4fv(p.mViewProj, 1, GL_FALSE, viewProj_);
    glUniform3f(p.mLight, light.x, light.y, light.z);
    // Uniforms keep their values between frames, and the translucent pass leaves its lift in this
    // one.
    glUniform1f(p.mLift, 0);
    for (const InstanceRun& run : opaqueRuns) {
        // Front faces wind clockwise on the screen (the engine's convention,
        // which the view's flip of z does not change); a mirroring matrix
        // turns that over.
        glFrontFace(run.mirrored ? GL_CCW : GL_CW);
        drawRun(run);
    }
    glFrontFace(GL_CCW);

    // Shadows and translucent fans blend over the floor without writing depth.
    glEnable(GL_BLEND);
    // The separate alpha factors keep an opaque frame opaque: source alpha 0.25 over 1 gives 0.25
    // + 0.75 = 1. Using source alpha for both would leave about 0.81.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so opaque geometry in front still hides shadows and fans.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!plan.shadows.empty()) {
        glUseProgram(p.shadow);
        glUniformMatrix4fv(p.sViewProj, 1, GL_FALSE, viewProj_);
        glBindVertexArray(quadVao_);
        for (const ShadowDraw& s : plan.shadows) {
            glUniform4f(p.sDisc, s.centre.x, s.centre.y, s.centre.z, s.radius);
            glUniform1f(p.sStrength, s.strength);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++drawCalls_;
        }
    }
    if (!translucentRuns.empty()) {
        // Lifted a little and pulled towards the camera, so a fan lying on
        // the floor never fights it.
        glUseProgram(p.mesh);
        glUniformMatrix4fv(p.mViewProj, 1, GL_FALSE, viewProj_);
        glUniform3f(p.mLight, light.x, light.y, light.z);
        glUniform1f(p.mLift, 0.02f);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values bring the depth nearer: the first grows with the surface's slope, the
        // second is a constant step.
        glPolygonOffset(-1, -2);
        for (const InstanceRun& run : translucentRuns)
            drawRun(run);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws the batches in their order with no depth test, so later ones cover earlier ones and the
// scene. All vertices go up once, and each batch draws its own stretch of them.
void GlRenderer::drawUi(const UiGeometry& ui) {
    if (!frameMade_ || ui.vertices.empty())
        return;
    const GlPrograms& p = *programs_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(p.ui);
    glUniform2f(p.uScreen, static_cast<float>(frameW_), static_cast<float>(frameH_));
    // The sampler reads texture unit 0, the unit made active on the next line.
    glUniform1i(p.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    for (const UiBatch& b : ui.batches) {
        if (b.count == 0)
            continue;
        if (b.clipped) {
            // Whole pixels that cover the clip; the interface is drawn in the
            // frame's own pixels, y up, as the scissor box is given.
            const auto x0 = static_cast<GLint>(std::floor(b.clip.x));
            const auto y0 = static_cast<GLint>(std::floor(b.clip.y));
            const auto x1 = static_cast<GLint>(std::ceil(b.clip.x + b.clip.width));
            const auto y1 = static_cast<GLint>(std::ceil(b.clip.y + b.clip.height));
            glEnable(GL_SCISSOR_TEST);
            // A clip at x = 10.4 of width 5.2 covers pixels 10 to 16, a box 6 wide. glScissor
            // refuses negative sizes; they become 0 and nothing is drawn.
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            // The box of an earlier clipped batch would otherwise still apply.
            glDisable(GL_SCISSOR_TEST);
        }
        // Plain colour needs no texture: sampling is the costliest part of a
        // software rasteriser's interface pixel, and the result is the same.
        const bool plain = !b.texture || b.texture == whiteTex_;
        if (!plain)
            glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1i(p.uMode, plain ? 2 : b.distanceField ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    // The scissor would also cut the copies in endFrame and the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Resolves and delivers the frame, after which it can be shown or read. When drawing into the
// window with fbo_ at 0, the first blit already reaches the window, and without multisampling no
// copy is needed.
void GlRenderer::endFrame() {
    if (!frameMade_)
        return;
    if (msFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    // Only the frame that could not resolve directly has both conditions true.
    if (settings_.intoWindow && fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, frameW_, frameH_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameReady_ = true;
    ++framesFinished_;
}

// Copies the finished offscreen frame to a window of w x h pixels. Drawing into the window,
// endFrame has already delivered it, so nothing is left to do.
void GlRenderer::blitToWindow(int w, int h) {
    if (!frameReady_ || settings_.intoWindow)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = w == frameW_ && h == frameH_;
    // Equal sizes copy pixel for pixel; otherwise the frame is stretched to fill the window with
    // smoothing, without keeping its proportions.
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last finished frame as RGBA, four bytes a pixel, top row first. Before the first
// endFrame, or between beginFrame and endFrame, the result is empty and w and h are 0.
std::vector<uint8_t> GlRenderer::readFrame(int& w, int& h) {
    w = h = 0;
    if (!frameReady_)
        return {};
    w = frameW_;
    h = frameH_;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, settings_.intoWindow ? 0 : fbo_);
    // Rows are packed without padding, as the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // OpenGL's rows run bottom-up; images run top-down. The frame is opaque.
    std::vector<uint8_t> out(px.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // With a height of 3, output row 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(px.data() + static_cast<size_t>(h - 1 - y) * row, row, out.data() + y * row);
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return out;
}

// Takes w * h * 4 bytes without row padding. The caller gives the texture back through
// deleteTexture.
uint32_t GlRenderer::createTexture(int w, int h, const uint8_t* rgba, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads the smaller levels; without them the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// One byte per texel, read by the text mode of the interface shader as a distance. It has no
// smaller levels, so its minifying filter must be one that does not ask for them.
uint32_t GlRenderer::createDistanceTexture(int w, int h, const uint8_t* r8) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // With a width of 5 each row is 5 bytes. OpenGL's default alignment of 4 would step 8 bytes
    // per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, r8);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Ignores 0 and the shared white texture, which belongs to the renderer and is freed in its
// destructor.
void GlRenderer::deleteTexture(uint32_t id) {
    GLuint t = id;
    if (t && t != whiteTex_)
        glDeleteTextures(1, &t);
}

}  // namespace sl
