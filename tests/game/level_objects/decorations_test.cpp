// Camera shake, mesh combining, the glow spin and the billboard.
#include <gtest/gtest.h>

#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/event_controller.h"
#include "game/level_objects/camera_facing.h"
#include "game/level_objects/camera_shake.h"
#include "game/level_objects/combine_mesh.h"
#include "game/level_objects/glow_rotate.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

using DecorationFixture = ObjectsWorld;

// One shake lasts 0.5 s and each tap has its own end, which clears the gain for all of them. Taps
// at 0 and 0.3 s therefore stop at 0.5 s and not at 0.8 s.
TEST_F(DecorationFixture, AnEarlierTapEndsALaterShake) {
    Object& follow = object("Player Camera");
    follow.addComponent<VirtualCamera>();
    auto& noise = follow.addComponent<CameraNoise>();
    Object& o = object("Shake");
    o.addComponent<CameraShake>().virtualCamera = follow.getComponent<VirtualCamera>();
    frames(1);

    const double first = world->time().time;
    EventController::startKillEvent.raise();
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 1);
    gameSeconds(0.3);
    EventController::startKillEvent.raise();
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 1);
    ASSERT_TRUE(until([&] { return noise.amplitudeGain == 0; }, 1));
    // One and a half frames of tolerance, because the end is only seen on a frame boundary.
    EXPECT_NEAR(world->time().time - first, 0.5, 1.5 * kDt);
    // Goes on to about 1.0 s, past the 0.8 s at which the second tap's own shake would have ended.
    gameSeconds(0.5);
    EXPECT_FLOAT_EQ(noise.amplitudeGain, 0) << "the later shake does not come back";
}

class CombineFixture : public ObjectsWorld {
protected:
    // The pose is local to the parent, so a piece's final place also depends on the transforms
    // above it. All pieces share one material, which is what the combined renderer is later
    // compared with.
    Object& piece(Object& parent, const char* mesh, Vec3 at, Vec3 euler, Vec3 scale) {
        Object& o = object(mesh, {}, &parent);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        o.transform().setLocalScale(scale);
        o.addComponent<MeshFilter>().mesh.asset = world->assets().get<Mesh>(mesh);
        o.addComponent<MeshRenderer>().materials = {
            {world->assets().get<Material>("wall"), "wall"}};
        return o;
    }
    /// Every vertex of the pieces as drawn, in order.
    static std::vector<Vec3> drawnVertices(const std::vector<Object*>& pieces) {
        // Vertices go through each piece's full matrix to world space, piece by piece in the given
        // order. The combined mesh is compared index by index, so this order is part of what is
        // tested.
        std::vector<Vec3> out;
        for (Object* p : pieces) {
            const Mat4 m = p->transform().localToWorldMatrix();
            for (Vec3 v : p->getComponent<MeshFilter>()->sharedMesh()->vertices())
                out.push_back(m.transformPoint(v));
        }
        return out;
    }
};

TEST_F(CombineFixture, ACombinedMeshDrawsWherePiecesWereWhateverTheRootsPose) {
    Object& root = object("Walls");
    // Kept off while the pieces are added, so the combiner first becomes active with the whole set
    // in place.
    root.setActive(false);
    // Moved, turned and unevenly scaled, so vertices stored without undoing the root's own matrix
    // would be drawn in the wrong place.
    root.transform().setPosition({7, 1, -3});
    root.transform().setEulerAngles({0, 35, 0});
    root.transform().setLocalScale({2, 1, 0.5f});
    root.addComponent<CombineMesh>();
    Object& row = object("Row", {}, &root);
    row.transform().setLocalPosition({1, 0, 2});
    std::vector<Object*> pieces{&piece(row, "cube", {0, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}),
                                &piece(row, "cylinder", {3, 0, 1}, {0, 90, 10}, {0.5f, 2, 0.5f}),
                                &piece(root, "cube", {-2, 0, 0}, {0, 0, 0}, {4, 0.2f, 1})};
    Object& hidden = piece(root, "sphere", {0, 5, 0}, {}, {1, 1, 1});
    hidden.setActive(false);  // only active pieces are combined
    // Taken before the root is switched on, while the pieces still stand as authored.
    const std::vector<Vec3> expected = drawnVertices(pieces);
    std::size_t triangles = 0;
    for (Object* p : pieces)
        triangles += p->getComponent<MeshFilter>()->sharedMesh()->triangleCount();

    root.setActive(true);
    frames(1);

    auto* filter = root.getComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const Mesh* combined = filter->sharedMesh();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->subMeshCount(), 1);
    EXPECT_EQ(combined->triangleCount(), triangles);
    ASSERT_EQ(combined->vertexCount(), expected.size());
    // The combined vertices are local to the root, and drawing applies its matrix once more; the
    // result has to land on the world positions noted earlier.
    const Mat4 drawn = root.transform().localToWorldMatrix();
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_LT((drawn.transformPoint(combined->vertices()[i]) - expected[i]).length(), 1e-4f)
            << "vertex " << i;

    EXPECT_TRUE(root.activeInHierarchy());
    auto* renderer = root.getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << "a combiner over pieces alone draws with their material";
    EXPECT_EQ(renderer->sharedMaterial(0),
              pieces[0]->getComponent<MeshRenderer>()->sharedMaterial(0));
    for (Object* p : pieces)
        EXPECT_FALSE(p->activeSelf()) << p->name();
    EXPECT_TRUE(row.activeSelf()) << "objects without a mesh stay as they were";
}

TEST_F(DecorationFixture, TheGlowTurnsOneDegreeAFrameAboutItsOwnZ) {
    Object& glow = object("Glow");
    // Tilted so that its own z no longer points along the world's z; a turn about the wrong axis
    // would give a different result.
    glow.transform().setEulerAngles({90, 0, 0});
    glow.addComponent<GlowRotate>();
    frames(1);
    // Read after the first frame, so exactly 30 turning frames lie between the two rotations and
    // the expected angle is 30 degrees.
    const Quat before = glow.transform().localRotation();
    frames(30);
    // Multiplied on the right, which turns about the object's own axis. The check compares a
    // rotated vector because two quaternions of opposite sign describe the same rotation.
    const Quat expected = before * Quat::euler({0, 0, 30});
    EXPECT_LT(
        (glow.transform().localRotation() * Vec3::right() - expected * Vec3::right()).length(),
        1e-4f);
}

struct AxisCase {
    Axis axis;
    Vec3 direction;
};

// The table includes 9, a value outside the listed axes, which falls back to up.
TEST_F(DecorationFixture, TheBillboardKeepsTheCamerasAxisAsUpAndFacesIt) {
    for (const AxisCase& c : {AxisCase{Axis::up, {0, 1, 0}}, AxisCase{Axis::down, {0, -1, 0}},
                              AxisCase{Axis::left, {-1, 0, 0}}, AxisCase{Axis::right, {1, 0, 0}},
                              AxisCase{Axis::forward, {0, 0, 1}}, AxisCase{Axis::back, {0, 0, -1}},
                              AxisCase{static_cast<Axis>(9), {0, 1, 0}}})
        EXPECT_EQ(CameraFacing::GetAxis(c.axis), c.direction) << static_cast<int>(c.axis);

    Object& cam = object("Main Camera", {3, 8, -6});
    cam.setTag("MainCamera");
    // Pitched and turned, so the camera's axes differ from the world's and a billboard that used
    // world axes would fail.
    cam.transform().setEulerAngles({55, 20, 0});
    cam.addComponent<sl::Camera>();
    const Quat r = cam.transform().rotation();
    for (bool reverse : {false, true}) {
        Object& sprite = object("Sprite", {1, 0, 2});
        auto& facing = sprite.addComponent<CameraFacing>();
        facing.reverseFace = reverse;
        // The axis is taken in the camera's space: its right becomes the sprite's up, as the last
        // check of the loop confirms.
        facing.axis = Axis::right;
        frames(1);
        // By default the sprite's forward points against the camera's view direction; reversed, it
        // points along it. Both are at right angles to the camera's right, so forward and up can
        // be met exactly together.
        const Vec3 towards = r * Vec3{0, 0, reverse ? 1.0f : -1.0f};
        EXPECT_LT((sprite.transform().forward() - towards).length(), 1e-4f) << reverse;
        EXPECT_LT((sprite.transform().up() - r * Vec3::right()).length(), 1e-4f) << reverse;
    }
}

}  // namespace
}  // namespace sl::game::test
