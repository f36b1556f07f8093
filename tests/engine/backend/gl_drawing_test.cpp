// Real drawing through SDL's offscreen driver (EGL, no display needed):
// faces wound the engine's way are drawn, mirrored ones too, translucent fans
// blend over the floor without fighting it, shadows darken, and the
// interface's y axis points up. Skipped where no OpenGL 3.3 context opens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/gl_backend.h"
#include "engine/backend/gl_renderer.h"
#include "engine/backend/gl_ui_resources.h"
#include "engine/backend/window.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/blob_shadow_set.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_registration.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/render_fixture.h"

namespace sl::test {
namespace {

struct Pixel {
    int r, g, b;
};

/// Where the frame is drawn: into the renderer's offscreen frame copied to
/// the window (the desktop), or straight into the window (the browser's
/// canvas, which needs the window's depth buffer); with or without
/// multisampling, which draws offscreen and resolves into either.
struct FrameTarget {
    const char* name;
    bool intoWindow;
    int samples;
};

void PrintTo(const FrameTarget& target, std::ostream* os) {
    *os << target.name;
}

class GlDrawingTest : public RenderFixture, public ::testing::WithParamInterface<FrameTarget> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        Window::Options o;
        o.width = 64;
        o.height = 64;
        o.drawnInto = GetParam().intoWindow;
        window = Window::open(o, error);
        if (!window)
            GTEST_SKIP() << "no OpenGL window here: " << error;
        gl = GlRenderer::create(
            {GetParam().samples, {-0.35f, 0.85f, -0.45f}, GetParam().intoWindow}, error);
        ASSERT_TRUE(gl) << error;
        registerUiComponents(registry);
        ui = &ensureUiSystem(world);
        ensureBlobShadowSet(world);
        resources = std::make_unique<GlUiResources>(*gl, SL_SOURCE_DIR "/assets");
        backend = std::make_unique<GlBackend>(world, *gl, *resources);
        render->setBackend(backend.get());
        render->setScreenSize(64, 64);
        ui->setScreenSize({64, 64});
        camera = &cameraAt({0, 0, 0});
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override {
        if (render)
            render->setBackend(nullptr);
        backend.reset();
        resources.reset();
        gl.reset();
        window.reset();
    }

    std::shared_ptr<Material> material(Color c, const std::string& shader = "Lit") {
        auto m = std::make_shared<Material>("m", c);
        m->shader = shader;
        return m;
    }

    /// Draws one frame and reads the pixel at (x, y) from the top left.
    Pixel pixel(int x, int y) {
        int w = 0, h = 0;
        auto px = gl->readFrame(w, h);
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 64);
        if (px.empty())
            return {-1, -1, -1};
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<GlUiResources> resources;
    std::unique_ptr<GlBackend> backend;
    UiSystem* ui = nullptr;
    Camera* camera = nullptr;
};

TEST_P(GlDrawingTest, FrontFacesAreDrawnBackFacesCulledAndMirroringKeepsThem) {
    int w = 0, h = 0;
    EXPECT_TRUE(gl->readFrame(w, h).empty()) << "nothing before the first frame";
    // Two triangles over the centre of the view: a green one facing the
    // camera, and nearer to it a red one facing away. Only the green one
    // may show; with culling wrong or off the red one would cover it.
    auto mesh = std::make_shared<Mesh>("faces");
    mesh->setVertices({{0, 1, 3}, {1, -1, 3}, {-1, -1, 3}, {0, 1, 2}, {-1, -1, 2}, {1, -1, 2}});
    ASSERT_TRUE(mesh->setColors({Color::green(), Color::green(), Color::green(), Color::red(),
                                 Color::red(), Color::red()}));
    ASSERT_TRUE(mesh->setTriangles({0, 1, 2, 3, 4, 5}));
    mesh->recalculateNormals();
    Object& o = world.createObject("Faces");
    o.addComponent<MeshFilter>().setSharedMesh(mesh);
    o.addComponent<MeshRenderer>().setSharedMaterial(material(Color::white(), "Unlit"));
    frames(1);
    Pixel centre = pixel(32, 34), corner = pixel(1, 1);
    EXPECT_EQ(centre.g, 255) << "the face towards the camera";
    EXPECT_EQ(centre.r, 0) << "the face turned away is culled";
    EXPECT_EQ(corner.b, 255) << "the background elsewhere";

    o.transform().setLocalScale({-1, 1, 1});
    frames(1);
    centre = pixel(32, 34);
    EXPECT_EQ(centre.g, 255) << "a mirrored mesh keeps its front";
    EXPECT_EQ(centre.r, 0);

    // Lit materials darken faces turned from the light, never to black.
    o.transform().setLocalScale({1, 1, 1});
    o.getComponent<MeshRenderer>()->setSharedMaterial(material(Color::white()));
    frames(1);
    centre = pixel(32, 34);
    EXPECT_GT(centre.g, 90);
    EXPECT_LT(centre.g, 255);
    EXPECT_EQ(gl->framesFinished(), 3);
}

TEST_P(GlDrawingTest, TheNearerSurfaceHidesTheFartherInEitherDrawingOrder) {
    // Two triangles facing the camera over the centre of the view, red at 2
    // units and green at 3, drawn in both orders: without a depth buffer the
    // one drawn last would cover the other.
    auto triangle = [&](const std::string& name, float z, Color c) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->setVertices({{0, 1, z}, {1, -1, z}, {-1, -1, z}});
        EXPECT_TRUE(mesh->setColors({c, c, c}));
        EXPECT_TRUE(mesh->setTriangles({0, 1, 2}));
        mesh->recalculateNormals();
        Object& o = world.createObject(name);
        o.addComponent<MeshFilter>().setSharedMesh(mesh);
        o.addComponent<MeshRenderer>().setSharedMaterial(material(Color::white(), "Unlit"));
        return &o;
    };
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "the near one drawn first" : "the far one drawn first");
        Object* a =
            nearFirst ? triangle("Near", 2, Color::red()) : triangle("Far", 3, Color::green());
        Object* b =
            nearFirst ? triangle("Far", 3, Color::green()) : triangle("Near", 2, Color::red());
        frames(1);
        Pixel centre = pixel(32, 34);
        EXPECT_EQ(centre.r, 255) << "the near one shows";
        EXPECT_EQ(centre.g, 0) << "the far one is hidden";
        world.destroy(*a);
        world.destroy(*b);
        frames(1);
    }
}

TEST_P(GlDrawingTest, FansBlendOverTheFloorAndShadowsDarkenIt) {
    // Look straight down at a white floor.
    camera->transform().setPositionAndRotation({0, 5, 0}, Quat::euler(90, 0, 0));
    MeshRenderer& floor = cubeAt({0, -0.5f, 0});
    floor.transform().setLocalScale({20, 1, 20});
    floor.setSharedMaterial(material(Color::white(), "Unlit"));
    frames(1);
    Pixel bare = pixel(32, 32);
    EXPECT_EQ(bare.r, 255);

    // A red fan lying exactly on the floor, half transparent.
    Object& fan = world.createObject("Fan");
    fan.addComponent<MeshFilter>().setSharedMesh(world.assets().get<Mesh>("fan"));
    auto& fr = fan.addComponent<MeshRenderer>();
    fr.setSharedMaterial(material({1, 0, 0, 0.5f}, "Unlit"));
    fan.transform().setLocalScale({3, 1, 3});
    frames(1);
    for (int y : {20, 24, 28}) {  // ahead of the apex, in several rows
        Pixel p = pixel(32, y);
        EXPECT_EQ(p.r, 255) << "row " << y;
        EXPECT_NEAR(p.g, 128, 3) << "half red over white, no fighting, row " << y;
    }
    EXPECT_EQ(pixel(32, 50).g, 255) << "behind the apex the floor is bare";

    fan.setActive(false);
    Object& body = world.createObject("Body");
    body.transform().setPosition({0, 0, -1.5f});
    auto& shadow = body.addComponent<BlobShadow>();
    shadow.radius = 1;
    shadow.strength = 0.8f;
    frames(1);
    // 5 units above the floor with a 60 degree view: 11 pixels a unit, so
    // 1.5 units towards -z is 17 pixels lower on the screen.
    Pixel under = pixel(32, 32 + 17);
    EXPECT_LT(under.r, 120) << "dark at the centre";
    EXPECT_EQ(pixel(32, 5).r, 255) << "untouched far from it";
}

TEST_P(GlDrawingTest, TheInterfaceIsDrawnOverTheSceneWithYUp) {
    Object& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>().referenceResolution = {64, 64};
    Object& corner = canvas.addChild(world.createDetached("Corner"));
    auto& r = corner.addComponent<UiRect>();
    r.setAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.sizeDelta = {16, 16};
    corner.addComponent<Image>().color = Color::green();
    frames(1);
    Pixel bottomLeft = pixel(4, 60), topLeft = pixel(4, 4);
    EXPECT_EQ(bottomLeft.g, 255) << "the bottom of the canvas is the bottom of the picture";
    EXPECT_EQ(bottomLeft.b, 0);
    EXPECT_EQ(topLeft.b, 255);
}

TEST_P(GlDrawingTest, AMaskCutsTheInterfaceDrawnBelowIt) {
    Object& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>().referenceResolution = {64, 64};
    // A 32 x 32 mask at the bottom left over a 64-wide green bar.
    Object& mask = canvas.addChild(world.createDetached("Mask"));
    auto& m = mask.addComponent<UiRect>();
    m.setAnchors({0, 0}, {0, 0});
    m.pivot = {0, 0};
    m.sizeDelta = {32, 32};
    mask.addComponent<RectMask>();
    Object& bar = mask.addChild(world.createDetached("Bar"));
    auto& r = bar.addComponent<UiRect>();
    r.setAnchors({0, 0}, {0, 0});
    r.pivot = {0, 0};
    r.anchoredPosition = {0, 8};
    r.sizeDelta = {64, 8};
    bar.addComponent<Image>().color = Color::green();
    frames(1);
    EXPECT_EQ(pixel(20, 51).g, 255) << "inside the mask";
    EXPECT_EQ(pixel(40, 51).g, 0) << "past the mask's right edge";
    EXPECT_EQ(pixel(40, 51).b, 255);
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST_P(GlDrawingTest, AMeshRewrittenEveryFrameShowsItsLatestShape) {
    // One mesh whose contents change from frame to frame, as a vision cone's
    // does: moved, grown past its first size, shrunk, emptied and refilled.
    auto mesh = std::make_shared<Mesh>("changing");
    Object& o = world.createObject("Changing");
    o.addComponent<MeshFilter>().setSharedMesh(mesh);
    o.addComponent<MeshRenderer>().setSharedMaterial(material(Color::green(), "Unlit"));
    // A triangle facing the camera with its middle at x, 3 ahead; `copies`
    // more stacked behind it make the buffers larger without changing the picture.
    auto shape = [&](float x, int copies) {
        std::vector<Vec3> v;
        std::vector<int> t;
        for (int k = 0; k <= copies; ++k) {
            const float z = 3.0f + 0.01f * static_cast<float>(k);
            const int base = static_cast<int>(v.size());
            v.insert(v.end(), {{x, 0.6f, z}, {x + 0.5f, -0.4f, z}, {x - 0.5f, -0.4f, z}});
            t.insert(t.end(), {base, base + 1, base + 2});
        }
        mesh->clear();
        mesh->setVertices(v);
        ASSERT_TRUE(mesh->setTriangles(t));
    };
    struct Frame {
        float x;
        int copies;
        bool leftGreen, rightGreen;
    };
    const Frame frames_[] = {{-1.0f, 0, true, false},  {1.0f, 0, false, true},
                             {-1.0f, 40, true, false}, {1.0f, 2, false, true},
                             {1.0f, 200, false, true}, {-1.0f, 0, true, false}};
    for (const Frame& f : frames_) {
        SCOPED_TRACE(testing::Message() << "x " << f.x << ", " << f.copies << " copies");
        shape(f.x, f.copies);
        frames(1);
        EXPECT_EQ(pixel(32 - 13, 34).g == 255, f.leftGreen);
        EXPECT_EQ(pixel(32 + 13, 34).g == 255, f.rightGreen);
    }
    mesh->clear();
    frames(1);
    EXPECT_NE(pixel(32 - 13, 34).g, 255) << "an emptied mesh draws nothing";
}

INSTANTIATE_TEST_SUITE_P(FrameTargets, GlDrawingTest,
                         ::testing::Values(FrameTarget{"Offscreen", false, 1},
                                           FrameTarget{"OffscreenMultisampled", false, 4},
                                           FrameTarget{"IntoTheWindow", true, 1},
                                           FrameTarget{"IntoTheWindowMultisampled", true, 4}),
                         [](const ::testing::TestParamInfo<FrameTarget>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sl::test
