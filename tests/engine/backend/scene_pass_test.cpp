// What a frame of the 3D view draws: the camera it is drawn from, visible
// renderers only, colours from property blocks over materials, translucent
// draws apart and back to front, and the blob shadows in view.
#include <gtest/gtest.h>

#include "engine/backend/scene_pass.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/blob_shadow_set.h"
#include "tests/engine/render/render_fixture.h"

namespace sl::test {
namespace {

// Builds small worlds of cubes, cameras and shadows, then checks the ScenePlan that planScene
// fills from them. The constructor registers the blob shadow set and puts one camera at the
// origin, looking along +z, so positive z is in front of it. A test sets up its objects first and
// calls plan() last, because visibility is worked out by the frame that plan() runs. The plan is
// returned by value, so a later change to the world needs another plan() to show up.
class ScenePassTest : public RenderFixture {
protected:
    ScenePassTest() {
        shadows = &ensureBlobShadowSet(world);
        camera = &cameraAt({0, 0, 0});
    }

    // Makes a new Material on each call, so two "red" ones are equal in colour but not the same
    // object.
    std::shared_ptr<Material> material(const std::string& name, Color c,
                                       const std::string& shader = "Lit") {
        auto m = std::make_shared<Material>(name, c);
        m->shader = shader;
        return m;
    }

    ScenePlan plan() {
        // Without this frame the renderers would carry no culling result, or a stale one, and the
        // plan would miss what the test has just added.
        frames(1);  // culls
        ScenePlan p;
        planScene(*render, drawingCamera(world, *render), shadows, p);
        return p;
    }

    BlobShadowSet* shadows = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ScenePassTest, DrawsVisibleRenderersWithTheirDrawColour) {
    MeshRenderer& plain = cubeAt({0, 0, 5});
    plain.setSharedMaterial(material("red", Color::red()));
    MeshRenderer& blocked = cubeAt({1, 0, 6});
    blocked.setSharedMaterial(material("red", Color::red()));
    MaterialPropertyBlock block;
    // The material stays red, so a green draw can only come from the block.
    block.setColor(kBaseColor, Color::green());
    blocked.setPropertyBlock(block);
    MeshRenderer& behind = cubeAt({0, 0, -5});
    MeshRenderer& hidden = cubeAt({0, 0, 7});
    hidden.object().setActive(false);

    ScenePlan p = plan();
    EXPECT_EQ(p.camera, camera);
    // Asserted, not expected: the lines below index both entries.
    ASSERT_EQ(p.opaque.size(), 2u) << "the one behind the camera and the inactive one are left out";
    // Distances from the camera are 5 for plain and about 6.1 for blocked, at (1, 0, 6).
    EXPECT_EQ(p.opaque[0].renderer, &plain) << "nearest first";
    EXPECT_EQ(p.opaque[0].color, Color::red());
    EXPECT_EQ(p.opaque[1].renderer, &blocked);
    EXPECT_EQ(p.opaque[1].color, Color::green()) << "the property block wins";
    EXPECT_FALSE(p.opaque[0].unlit);
    EXPECT_EQ(p.opaque[0].owner.get(), p.opaque[0].mesh) << "the filter's mesh is tracked";
    EXPECT_TRUE(p.translucent.empty());
    (void)behind;
}

TEST_F(ScenePassTest, TranslucentDrawsComeApartBackToFront) {
    // Here the alpha of 0.4 makes the draw translucent; for the glass further down it is the
    // shader name, as its colour is plain white.
    auto cone = material("cone", {1, 1, 0, 0.4f}, "Unlit");
    MeshRenderer& near = cubeAt({0, 0, 4});
    near.setSharedMaterial(cone);
    // Added as near 4, far 9, glass 6, so the expected order 9, 6, 4 can't come from insertion
    // order.
    MeshRenderer& far = cubeAt({0, 0, 9});
    far.setSharedMaterial(cone);
    MeshRenderer& glass = cubeAt({0, 0, 6});
    glass.setSharedMaterial(material("glass", Color::white(), "Transparent"));
    MeshRenderer& invisible = cubeAt({0, 0, 5});
    // Alpha 0 drops the draw from both lists, not only from the translucent one.
    invisible.setSharedMaterial(material("gone", {1, 1, 1, 0}));
    cubeAt({0, 0, 8});  // opaque, Default

    ScenePlan p = plan();
    ASSERT_EQ(p.translucent.size(), 3u) << "fully transparent draws are skipped";
    EXPECT_EQ(p.translucent[0].renderer, &far);
    EXPECT_EQ(p.translucent[1].renderer, &glass);
    EXPECT_EQ(p.translucent[2].renderer, &near);
    EXPECT_TRUE(p.translucent[0].unlit);
    EXPECT_TRUE(p.translucent[1].unlit) << "the transparent shader is unlit as well";
    EXPECT_EQ(p.opaque.size(), 1u);
    (void)invisible;
}

TEST_F(ScenePassTest, EachSubMeshIsDrawnWithItsSlot) {
    auto mesh = std::make_shared<Mesh>("two");
    // Four corners of a diamond: sub-mesh 0 is the upper half, sub-mesh 1 the lower.
    mesh->setVertices({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}});
    ASSERT_TRUE(mesh->setTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(mesh->setTriangles({0, 2, 3}, 1));
    // Raises the count past the two filled sub-meshes, leaving a third without triangles.
    mesh->setSubMeshCount(3);
    MeshRenderer& r = cubeAt({0, 0, 5});
    r.object().getComponent<MeshFilter>()->setSharedMesh(mesh);
    r.setSharedMaterial(material("a", Color::red()), 0);
    // Alpha 0.5 in slot 1 puts one renderer into both lists, split by sub-mesh.
    r.setSharedMaterial(material("b", {0, 0, 1, 0.5f}), 1);

    ScenePlan p = plan();
    ASSERT_EQ(p.opaque.size(), 1u) << "the empty third sub-mesh draws nothing";
    EXPECT_EQ(p.opaque[0].subMesh, 0);
    ASSERT_EQ(p.translucent.size(), 1u);
    EXPECT_EQ(p.translucent[0].subMesh, 1);
    EXPECT_EQ(p.translucent[0].color.a, 0.5f);
}

TEST_F(ScenePassTest, TheMainCameraIsPreferredThenTheLowestDepth) {
    Camera& side = cameraAt({10, 0, 0}, {}, "Untagged");
    // A low depth alone doesn't beat the main camera; it counts only once that one is disabled.
    side.depth = -5;
    EXPECT_EQ(drawingCamera(world, *render), camera);
    camera->setEnabled(false);
    EXPECT_EQ(drawingCamera(world, *render), &side);
    Camera& other = cameraAt({20, 0, 0}, {}, "Untagged");
    // -9 is below side's -5, so the choice moves on although side is still enabled.
    other.depth = -9;
    EXPECT_EQ(drawingCamera(world, *render), &other);
    side.setEnabled(false);
    other.setEnabled(false);
    EXPECT_EQ(drawingCamera(world, *render), nullptr);

    // A cube right in front of where the disabled camera stands, so the empty plan is due to the
    // missing camera.
    cubeAt({0, 0, 5});
    ScenePlan p = plan();
    EXPECT_EQ(p.camera, nullptr);
    EXPECT_TRUE(p.opaque.empty()) << "nothing to draw from: only the background";
}

TEST_F(ScenePassTest, ShadowsInViewAreDrawnAtTheGroundPoint) {
    auto shadowAt = [&](Vec3 pos) -> BlobShadow& {
        Object& o = world.createObject("Shadowed");
        o.transform().setPosition(pos);
        return o.addComponent<BlobShadow>();
    };
    BlobShadow& seen = shadowAt({0, -1, 6});
    // The centre is position plus offset: -1 + 0.1 gives the -0.9 expected below.
    seen.offset = {0, 0.1f, 0};
    seen.strength = 3;     // clamped
    shadowAt({0, 0, -6});  // behind the camera
    BlobShadow& off = shadowAt({0, 0, 7});
    off.setEnabled(false);
    BlobShadow& none = shadowAt({0, 0, 8});
    // A shadow without a radius is left out although it is enabled and in view.
    none.radius = 0;

    ScenePlan p = plan();
    ASSERT_EQ(p.shadows.size(), 1u);
    EXPECT_EQ(p.shadows[0].centre, (Vec3{0, -0.9f, 6}));
    EXPECT_EQ(p.shadows[0].strength, 1.0f);
    // No test line sets the radius, so this is the component's default.
    EXPECT_EQ(p.shadows[0].radius, 0.5f);
    off.setEnabled(true);
    // The two are seen and off; the one behind the camera and the one with radius 0 stay out.
    EXPECT_EQ(plan().shadows.size(), 2u) << "a shadow enabled again joins again";
}

}  // namespace
}  // namespace sl::test
