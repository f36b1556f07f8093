// Static batching: pieces under static objects that share a colour become
// one world-space mesh; everything else stays as it was; batches are rebuilt
// only when a piece changes, and renderers are never split between a batch
// and single draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/static_batcher.h"
#include "engine/render/mesh_primitives.h"
#include "tests/engine/render/render_fixture.h"

namespace sl::test {
namespace {

// Keeps one batcher for a whole test, so its rebuild count adds up over successive plan() calls.
// Pieces made by wall() count as static through the shared parent, while a bare cubeAt() stays
// outside the batches.
class StaticBatcherTest : public RenderFixture {
protected:
    StaticBatcherTest() {
        camera = &cameraAt({0, 5, -10}, Quat::euler(20, 0, 0));
        walls = &world.createObject("Walls");
        walls->setStatic(true);
    }

    MeshRenderer& wall(Vec3 at, Color c = Color::red()) {
        MeshRenderer& r = cubeAt(at);
        r.transform().setParent(&walls->transform());  // static by its parent
        // Each wall gets a material object of its own, so walls can only be grouped by comparing
        // colours, not material pointers.
        r.setSharedMaterial(std::make_shared<Material>("wall", c));
        return r;
    }

    // Runs a frame, plans the scene from the camera, then lets the batcher rewrite that plan in
    // place. Changes a test makes to objects show up in the next call.
    ScenePlan plan() {
        frames(1);
        ScenePlan p;
        planScene(*render, camera, nullptr, p);
        batcher.apply(*render, p);
        return p;
    }

    // Counts single draws, one per sub-mesh. A piece merged into a batch gives 0, because the
    // batch's draw carries a null renderer.
    static size_t countFor(const ScenePlan& p, const Renderer* r) {
        return std::count_if(p.opaque.begin(), p.opaque.end(),
                             [&](const SceneDraw& d) { return d.renderer == r; });
    }

    Camera* camera = nullptr;
    Object* walls = nullptr;
    StaticBatcher batcher;
};

TEST_F(StaticBatcherTest, StaticPiecesOfOneColourBecomeOneWorldSpaceMesh) {
    std::vector<MeshRenderer*> reds;
    for (int i = 0; i < 5; ++i)
        reds.push_back(&wall({static_cast<float>(i) * 2 - 4, 0, 5}));
    MeshRenderer& mover = cubeAt({0, 1, 3});  // not static: drawn on its own
    ScenePlan p = plan();
    ASSERT_EQ(batcher.batchCount(), 1u);
    EXPECT_EQ(countFor(p, &mover), 1u);
    for (MeshRenderer* r : reds)
        EXPECT_EQ(countFor(p, r), 0u);
    auto batch = std::find_if(p.opaque.begin(), p.opaque.end(),
                              [](const SceneDraw& d) { return d.renderer == nullptr; });
    ASSERT_NE(batch, p.opaque.end());
    EXPECT_EQ(batch->color, Color::red());
    // Each cube has 24 vertices, four for each of its six faces, so five cubes give 120.
    EXPECT_EQ(batch->mesh->vertexCount(), 5u * 24u);
    EXPECT_EQ(batch->model.m[12], 0) << "already in world space";
    // The merged mesh spans every piece, placed where each stands.
    EXPECT_NEAR(batch->mesh->bounds().min.x, -4.5f, 1e-5f);
    // The centres run from x = -4 to 4 in steps of 2, and half a cube on each side makes the span
    // ±4.5.
    EXPECT_NEAR(batch->mesh->bounds().max.x, 4.5f, 1e-5f);
    EXPECT_NEAR(batch->mesh->bounds().min.z, 4.5f, 1e-5f);

    plan();
    plan();
    EXPECT_EQ(batcher.rebuilds(), 1) << "nothing changed: nothing rebuilt";
    reds[2]->transform().setPosition({0, 3, 5});
    plan();
    EXPECT_EQ(batcher.rebuilds(), 2) << "a moved piece rebuilds";
    // Four of the five pieces remain, which is still enough for a batch, now of 96 vertices.
    reds[3]->object().setActive(false);
    p = plan();
    EXPECT_EQ(batcher.rebuilds(), 3);
    EXPECT_EQ(std::find_if(p.opaque.begin(), p.opaque.end(),
                           [](const SceneDraw& d) { return !d.renderer; })
                  ->mesh->vertexCount(),
              4u * 24u);
}

TEST_F(StaticBatcherTest, VertexColoursSurviveTheMergeAndPiecesWithoutComeOutWhite) {
    auto tiled = makeTiledCubeMesh();
    for (int i = 0; i < 4; ++i)
        wall({static_cast<float>(i) * 2 - 3, 0, 5});
    MeshRenderer& floor = wall({0, -1, 5});
    floor.object().getComponent<MeshFilter>()->setSharedMesh(tiled);
    ScenePlan p = plan();
    auto batch = std::find_if(p.opaque.begin(), p.opaque.end(),
                              [](const SceneDraw& d) { return d.renderer == nullptr; });
    ASSERT_NE(batch, p.opaque.end());
    const Mesh& m = *batch->mesh;
    // One piece with vertex colours forces colours on the whole merged mesh, so the plain cubes
    // need entries as well.
    ASSERT_EQ(m.colors().size(), m.vertexCount());
    const auto white = std::count(m.colors().begin(), m.colors().end(), Color::white());
    const auto tiledWhite =
        std::count(tiled->colors().begin(), tiled->colors().end(), Color::white());
    // The red of the material stays in the draw's colour and is not baked into the vertices, so
    // the four plain cubes add 96 white ones.
    EXPECT_EQ(static_cast<size_t>(white), 4u * 24u + static_cast<size_t>(tiledWhite))
        << "the plain cubes are white, the tiles keep their shades and joints";
}

TEST_F(StaticBatcherTest, SmallGroupsAndSplitRenderersStaySingle) {
    for (int i = 0; i < 4; ++i)
        wall({static_cast<float>(i) * 2 - 3, 0, 5});
    MeshRenderer& blue = wall({0, 0, 8}, Color::blue());  // alone in its colour
    // A two-part piece: red (joins the big group) and green (alone): it
    // must stay whole, so it leaves the red group, which is then 4 again.
    auto mesh = std::make_shared<Mesh>("two");
    mesh->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_TRUE(mesh->setTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(mesh->setTriangles({2, 1, 3}, 1));
    MeshRenderer& split = wall({2, 0, 6});
    split.object().getComponent<MeshFilter>()->setSharedMesh(mesh);
    // Sets the second material slot only; slot 0 keeps the red from wall(), so the two sub-meshes
    // fall into different colour groups.
    split.setSharedMaterial(std::make_shared<Material>("g", Color::green()), 1);

    ScenePlan p = plan();
    // The one batch is the four red walls. Blue and green have a single member each and form none.
    EXPECT_EQ(batcher.batchCount(), 1u);
    EXPECT_EQ(countFor(p, &blue), 1u);
    // A count of 1 would mean the red half had been merged and the green half left behind.
    EXPECT_EQ(countFor(p, &split), 2u) << "both of its sub-meshes are drawn alone";
}

TEST_F(StaticBatcherTest, ABatchOutOfViewIsNotDrawnAndMirroredPiecesKeepTheirOutside) {
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& r = wall({static_cast<float>(i) * 2, 0, -40});  // behind the camera
        // Mirroring one axis reverses the winding, so the merge has to swap the corner order of
        // these triangles or the cubes would turn inside out.
        r.transform().setLocalScale({-1, 1, 1});
    }
    ScenePlan p = plan();
    // The batch is built although none of its pieces is in view; visibility only decides whether
    // it is drawn.
    EXPECT_EQ(batcher.batchCount(), 1u);
    EXPECT_TRUE(p.opaque.empty()) << "no piece is visible";

    // Stands at z = -30 and looks back towards -z, centred on the row that spans x = 0 to 6.
    camera->transform().setPositionAndRotation({3, 0, -30}, Quat::euler(0, 180, 0));
    p = plan();
    ASSERT_EQ(p.opaque.size(), 1u);
    const Mesh& m = *p.opaque[0].mesh;
    const auto t = m.allTriangles();
    const auto& v = m.vertices();
    const auto& n = m.normals();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(dot(face, n[t[i]]), 0) << "winding and normals agree";
        Vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
        // Cubes stand at even x, and a centroid lies at most 0.5 from its cube's centre, so
        // rounding half of x finds that centre: 4.5 becomes 2.25, then 2, then 4.
        Vec3 cubeCentre{std::round(centroid.x / 2) * 2, 0, -40};
        // Checked against the cube's centre because normals and winding could agree with each
        // other and still both point inwards.
        ASSERT_GT(dot(face, centroid - cubeCentre), 0) << "faces point out of their cube";
    }
    EXPECT_EQ(batcher.rebuilds(), 1) << "turning the camera rebuilds nothing";
}

}  // namespace
}  // namespace sl::test
