// Culling: renderers are visible when their world bounds meet the frustum of
// a live camera in the last culled frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"

namespace sl::test {
namespace {

// Places cameras and cubes in a world, advances it by whole frames and reads isVisible(), which
// holds the answer of the last cull and is not worked out on the spot. A moved transform, a
// swapped mesh or a changed camera therefore needs a frame before it shows, and a destroyed
// component is given two; disabling a renderer is the exception and shows at once. The render
// system keeps the list of live renderers that it culls once a frame. The last two tests run no
// frames: they ask Camera directly for the main camera, its matrices and its screen points.
class VisibilityTest : public RenderFixture {};

TEST_F(VisibilityTest, FollowsThePerspectiveFrustum) {
    // Default screen 720 x 1280: at distance 10 the view is about 3.25 units
    // to each side and 5.77 up and down.
    struct Case {
        const char* what;
        Vec3 position;
        bool visible;
    };
    // A unit cube reaches 0.5 from its centre, so its nearer side decides the edge cases. Centred
    // at x = 3.5 it starts at 3.0, inside the 3.25 limit; centred at 4.0 it starts at 3.5, outside
    // even the 3.41 that the view reaches at the cube's far face, z = 10.5. At y = 6 its underside
    // is at 5.5, under the 5.77 limit.
    const Case cases[] = {
        {"in front", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"beside", {20, 0, 10}, false},
        {"above", {0, 20, 10}, false},
        {"straddling the right edge", {3.5f, 0, 10}, true},
        {"just past the right edge", {4.0f, 0, 10}, false},
        {"within reach of the top", {0, 6, 10}, true},
        {"beyond the far plane", {0, 0, 1002}, false},
        {"straddling the near plane", {0, 0, 0}, true},
    };
    cameraAt({0, 0, 0});
    // Answers are matched to cases by index. The pointers are kept while later cubes are added, so
    // a component's address must not change as the world grows.
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases)
        renderers.push_back(&cubeAt(c.position));
    frames(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << cases[i].what;
}

// Each case makes at most one change to the same visible set-up, so a wrong answer points at that
// change.
TEST_F(VisibilityTest, NeedsALiveCameraALiveRendererAndAMesh) {
    struct Case {
        const char* what;
        std::function<void(Camera&, MeshRenderer&)> change;
        bool visible;
    };
    const Case cases[] = {
        {"as placed", [](Camera&, MeshRenderer&) {}, true},
        {"camera disabled", [](Camera& c, MeshRenderer&) { c.setEnabled(false); }, false},
        {"camera object inactive", [](Camera& c, MeshRenderer&) { c.object().setActive(false); },
         false},
        {"renderer disabled", [](Camera&, MeshRenderer& r) { r.setEnabled(false); }, false},
        {"renderer object inactive", [](Camera&, MeshRenderer& r) { r.object().setActive(false); },
         false},
        {"mesh removed",
         [](Camera&, MeshRenderer& r) { r.getComponent<MeshFilter>()->setSharedMesh(nullptr); },
         false},
        {"untagged camera still sees", [](Camera& c, MeshRenderer&) { c.object().setTag("X"); },
         true},
    };
    for (const Case& c : cases) {
        // Destruction waits for the end of a frame, so the frame run after this loop clears the
        // last case's camera and cube before new ones are placed. A camera left over would make
        // the "disabled" cases visible.
        for (auto& root : world.roots())
            world.destroy(*root);
        frames(1);
        Camera& cam = cameraAt({0, 0, 0});
        MeshRenderer& r = cubeAt({0, 0, 5});
        // The change comes before this renderer's first cull, so no earlier answer or cached
        // bounds can play a part. The next test covers changes made after a cull.
        c.change(cam, r);
        frames(1);
        EXPECT_EQ(r.isVisible(), c.visible) << c.what;
    }
}

TEST_F(VisibilityTest, FollowsChangesMadeAfterTheFirstCull) {
    // Each renderer is culled once as placed (in view, 5 ahead), then changed;
    // the next culls must see the change.
    auto farMesh = [] {
        // Two vertices are enough, since only the bounds matter: they span x from 100 to 101 in
        // mesh space, so the object stays in view while its drawn box does not.
        auto m = std::make_shared<Mesh>("far");
        m->setVertices({{100, 0, 0}, {101, 1, 1}});
        return m;
    };
    struct Case {
        const char* what;
        std::function<void(World&, MeshRenderer&)> change;
        bool visible;
    };
    const Case cases[] = {
        {"unchanged", [](World&, MeshRenderer&) {}, true},
        {"moved out of view",
         [](World&, MeshRenderer& r) {
             r.transform().setPosition({0, 0, -5});
         },
         false},
        {"parent moved out of view",
         [](World& w, MeshRenderer& r) {
             // Once parented, the cube's own local values stay as they are; only the parent moves.
             // The world bounds must still follow, from (0, 0, 5) to (50, 0, 5).
             Object& p = w.createObject("Parent");
             r.transform().setParent(&p.transform());
             p.transform().setPosition({50, 0, 0});
         },
         false},
        {"moved aside, then grown back into view",
         [](World&, MeshRenderer& r) {
             // At x = 10 the unit box spans 9.5 to 10.5, out of view. Scaled by 22 it spans -1 to
             // 21 and covers the view axis again, so a cull that noticed the move but not the
             // scale would fail.
             r.transform().setPosition({10, 0, 5});
             r.transform().setLocalScale({22, 1, 1});
         },
         true},
        {"filter given a mesh out of view",
         [&](World&, MeshRenderer& r) { r.getComponent<MeshFilter>()->setSharedMesh(farMesh()); },
         false},
        {"mesh field assigned directly",
         [&](World&, MeshRenderer& r) { r.getComponent<MeshFilter>()->mesh.asset = farMesh(); },
         false},
        {"mesh edited in place",
         [](World&, MeshRenderer& r) {
             // The mesh pointer stays the same while its vertices change, so comparing pointers is
             // not enough to notice this edit. The first vertices match the unit cube's size,
             // which keeps the start in view.
             auto m = std::make_shared<Mesh>("edited");
             m->setVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
             r.getComponent<MeshFilter>()->setSharedMesh(m);
             r.drawnMesh();  // the renderer has seen the mesh before it changes
             m->setVertices({{100, 0, 0}, {101, 1, 1}});
         },
         false},
        {"filter destroyed",
         [](World& w, MeshRenderer& r) { w.destroy(*r.getComponent<MeshFilter>()); }, false},
        {"filter destroyed, another added",
         [&](World& w, MeshRenderer& r) {
             // The old filter lasts until the frame ends, so the object holds two for a while.
             // Once it has gone, the renderer must pick up the new one.
             w.destroy(*r.getComponent<MeshFilter>());
             r.object().addComponent<MeshFilter>().setSharedMesh(w.assets().get<Mesh>("cube"));
         },
         true},
        {"disabled and enabled again",
         [](World&, MeshRenderer& r) {
             r.setEnabled(false);
             r.setEnabled(true);
         },
         true},
        {"disabled, moved out of view, enabled",
         [](World&, MeshRenderer& r) {
             // The move happens while the renderer is off, so bounds remembered from the first
             // cull must not be used again after it is enabled.
             r.setEnabled(false);
             r.transform().setPosition({0, 0, -5});
             r.setEnabled(true);
         },
         false},
    };
    for (const Case& c : cases) {
        for (auto& root : world.roots())
            world.destroy(*root);
        frames(1);
        cameraAt({0, 0, 0});
        MeshRenderer& r = cubeAt({0, 0, 5});
        frames(1);
        // Without a true answer first, the cases that expect false would prove nothing. A failure
        // here ends the whole test, not just this case.
        ASSERT_TRUE(r.isVisible()) << c.what;
        c.change(world, r);
        // Two frames, because a destroyed filter goes only at the end of the first one and may
        // still be used by that frame's cull.
        frames(2);
        EXPECT_EQ(r.isVisible(), c.visible) << c.what;
    }
}

TEST_F(VisibilityTest, ADestroyedRendererLeavesTheCulledList) {
    cameraAt({0, 0, 0});
    MeshRenderer& gone = cubeAt({0, 0, 5});
    MeshRenderer& kept = cubeAt({0, 0, 6});
    frames(1);
    world.destroy(gone.object());
    frames(2);
    // The destroyed renderer was registered first, so its removal must leave the later one in the
    // list and still culled.
    ASSERT_EQ(render->renderers().size(), 1u);
    EXPECT_EQ(render->renderers()[0], &kept);
    EXPECT_TRUE(kept.isVisible());
}

TEST_F(VisibilityTest, NothingIsVisibleWithoutACamera) {
    MeshRenderer& r = cubeAt({0, 0, 5});
    frames(3);
    EXPECT_FALSE(r.isVisible());
    // A renderer that was never culled is also invisible, so the count proves that the culls ran
    // without a camera.
    EXPECT_EQ(render->cullCount(), 3);
}

TEST_F(VisibilityTest, ReportsTheLastCulledFrame) {
    cameraAt({0, 0, 0});
    MeshRenderer& r = cubeAt({0, 0, 5});
    EXPECT_FALSE(r.isVisible()) << "not culled yet";
    frames(1);
    EXPECT_TRUE(r.isVisible());

    r.transform().setPosition({0, 0, -5});
    EXPECT_TRUE(r.isVisible()) << "still the last culled frame's answer";
    frames(1);
    EXPECT_FALSE(r.isVisible());

    // Disabling takes effect at once; enabling again waits for the next cull.
    r.transform().setPosition({0, 0, 5});
    frames(1);
    // The renderer has just been culled in view, so there is a true answer for disabling to
    // overrule.
    r.setEnabled(false);
    EXPECT_FALSE(r.isVisible());
    r.setEnabled(true);
    EXPECT_FALSE(r.isVisible());
    frames(1);
    EXPECT_TRUE(r.isVisible());
}

TEST_F(VisibilityTest, UsesTheCameraRotationAndAnyLiveCamera) {
    // A turn of 90 degrees about y points the camera's +z along +x, so the cube at x = 10 is
    // straight ahead and the one at z = 10 is to its side.
    Camera& right = cameraAt({0, 0, 0}, Quat::euler(0, 90, 0));
    MeshRenderer& onRight = cubeAt({10, 0, 0});
    MeshRenderer& ahead = cubeAt({0, 0, 10});
    frames(1);
    EXPECT_TRUE(onRight.isVisible());
    EXPECT_FALSE(ahead.isVisible());

    // Visibility is the union over the live cameras, whatever their tag: this one adds the cube
    // ahead without taking away the other.
    cameraAt({0, 0, 0}, {}, "Untagged");
    frames(1);
    EXPECT_TRUE(onRight.isVisible());
    EXPECT_TRUE(ahead.isVisible());

    right.setEnabled(false);
    frames(1);
    EXPECT_FALSE(onRight.isVisible());
    EXPECT_TRUE(ahead.isVisible());
}

TEST_F(VisibilityTest, AspectComesFromTheScreenUnlessOverridden) {
    Camera& cam = cameraAt({0, 0, 0});
    // The cube starts at x = 7.5. At distance 10 the view reaches 3.25 to the side in portrait,
    // about 10.26 at 1280 x 720, and 2.89 with the override of 0.5, which wins over the landscape
    // screen.
    MeshRenderer& r = cubeAt({8, 0, 10});
    frames(1);
    EXPECT_FALSE(r.isVisible()) << "portrait default screen";
    EXPECT_FLOAT_EQ(cam.aspect(), 720.0f / 1280.0f);

    render->setScreenSize(1280, 720);
    frames(1);
    EXPECT_TRUE(r.isVisible()) << "landscape window";

    cam.aspectOverride = 0.5f;
    frames(1);
    EXPECT_FALSE(r.isVisible());
}

TEST_F(VisibilityTest, OrthographicCamerasSeeABox) {
    Camera& cam = cameraAt({0, 0, 0});
    cam.orthographic = true;
    // The size is half the view's height, so with an aspect of 1 the box reaches 5 each way at any
    // depth. The cube at y = 4 ends at 4.5, inside; those at 6 start at 5.5, outside. A
    // perspective view would hold all three at depth 50.
    cam.orthographicSize = 5;
    cam.aspectOverride = 1;
    MeshRenderer& inside = cubeAt({0, 4, 50});
    MeshRenderer& above = cubeAt({0, 6, 50});
    MeshRenderer& side = cubeAt({6, 0, 50});
    frames(1);
    EXPECT_TRUE(inside.isVisible());
    EXPECT_FALSE(above.isVisible());
    EXPECT_FALSE(side.isVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTheHierarchyRotationAndScale) {
    Object& parent = world.createObject("Parent");
    parent.transform().setPosition({5, 0, 0});
    MeshRenderer& r = cubeAt({0, 0, 0});
    // Passing false keeps the local values instead of the world position, so the cube's place is
    // the parent's (5, 0, 0) plus the local (0, 0, 10) set next.
    r.transform().setParent(&parent.transform(), false);
    r.transform().setLocalPosition({0, 0, 10});
    r.transform().setLocalScale({4, 1, 1});
    r.transform().setLocalEulerAngles({0, 90, 0});
    // Scale applies before rotation: the side of length 4 along x turns to lie along z, giving a
    // half-extent of 2 there.
    Bounds b = r.bounds();
    EXPECT_EQ(b.center(), (Vec3{5, 0, 10}));
    EXPECT_EQ(b.extents(), (Vec3{0.5f, 0.5f, 2}));

    // The long side now points along z: a camera looking along x from beyond
    // its end sees it once it is long enough to reach into the view.
    cameraAt({0, 0, 15}, Quat::euler(0, 90, 0));
    frames(1);
    EXPECT_FALSE(r.isVisible()) << "its near end is 3 to the side at distance 5";
    // At length 4 the box ends at z = 12, 3 away from the camera's axis at z = 15, where the view
    // reaches under 2. At length 8 it ends at z = 14, only 1 away.
    r.transform().setLocalScale({8, 1, 1});
    frames(1);
    EXPECT_TRUE(r.isVisible());
}

TEST_F(VisibilityTest, SkinnedRenderersUseTheirOwnMesh) {
    cameraAt({0, 0, 0});
    Object& o = world.createObject("Body");
    o.transform().setPosition({0, 0, 5});
    // No MeshFilter is added here: this renderer holds its mesh itself.
    auto& body = o.addComponent<SkinnedMeshRenderer>();
    frames(1);
    EXPECT_FALSE(body.isVisible()) << "no mesh";
    body.setSharedMesh(world.assets().get<Mesh>("capsule"));
    frames(1);
    EXPECT_TRUE(body.isVisible());
}

TEST_F(VisibilityTest, RenderersLiveBeforeTheSystemAreRegisteredWhenItIsAdded) {
    // The component registry is shared and already filled by the fixture, but assets belong to
    // each world and must be registered again.
    World other(registry);
    registerRenderAssets(other.assets());
    Object& camObj = other.createObject("Camera");
    camObj.addComponent<Camera>();
    Object& o = other.createObject("Cube");
    o.transform().setPosition({0, 0, 5});
    o.addComponent<MeshFilter>().setSharedMesh(other.assets().get<Mesh>("cube"));
    auto& r = o.addComponent<MeshRenderer>();
    other.advance(kDt);
    EXPECT_FALSE(r.isVisible()) << "no render system: never visible";
    // The cube and camera already exist, so adding the system must collect live renderers as well
    // as later ones.
    ensureRenderSystem(other);
    other.advance(kDt);
    EXPECT_TRUE(r.isVisible());
}

TEST_F(VisibilityTest, MainCameraIsTheLiveOneOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(world), nullptr);
    cameraAt({0, 0, 0}, {}, "Untagged");
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& first = cameraAt({0, 0, 0});
    Camera& second = cameraAt({0, 0, 0});
    // With two candidates the one created first wins. No frame is run between changes, so the
    // lookup must read the current state.
    EXPECT_EQ(Camera::main(world), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &second);
    second.object().setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

/// Applies a column-major matrix to (p, 1) and divides by w.
Vec3 project(const Mat4& m, Vec3 p, float* wOut) {
    float c[4];
    for (int row = 0; row < 4; ++row)
        c[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3);
    *wOut = c[3];
    // The caller must check w: at zero the division fails, and a negative w means a point behind
    // the camera, mirrored by the division.
    return {c[0] / c[3], c[1] / c[3], c[2] / c[3]};
}

TEST_F(VisibilityTest, DrawingMatricesAgreeWithScreenPoints) {
    Camera& cam = cameraAt({1, 2, -3}, Quat::euler(10, 30, 0));
    Mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    const Vec3 points[] = {{1, 2, 10}, {4, 0, 6}, {-2, 3, 8}};
    for (Vec3 p : points) {
        Vec3 s = cam.worldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << "in front";
        float w = 0;
        Vec3 ndc = project(viewProj, p, &w);
        EXPECT_GT(w, 0);
        // Clip coordinates from -1 to 1 map to 0 up to the pixel size, so x = 0 lands on half the
        // width. Neither axis is flipped: screen y grows upwards.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * cam.pixelWidth(), s.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * cam.pixelHeight(), s.y, 1e-2f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
        // The z of a screen point is its depth along the view, which is what lets the way back
        // find one point instead of a ray.
        Vec3 back = cam.screenToWorldPoint(s);
        EXPECT_NEAR(distance(back, p), 0, 1e-3f);
    }
    Vec3 ahead = cam.transform().position() + cam.transform().forward() * 7;
    Vec3 centre = cam.worldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 360, 1e-2f);
    EXPECT_NEAR(centre.y, 640, 1e-2f);
    EXPECT_NEAR(centre.z, 7, 1e-4f);
}

}  // namespace
}  // namespace sl::test
