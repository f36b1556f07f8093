// The camera brain: choosing the active virtual camera, blending, following,
// noise, and its place in the frame (before culling).
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/camera_registration.h"
#include "engine/camera/camera_system.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registration.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

// Compares axis by axis, so each component may be off by tol by itself. The default leaves room
// for the rounding of blends and rotations; the settling test passes a wider 1e-3.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One real camera and its brain share an object; the virtual cameras a test adds only offer poses.
// The brain picks one during frames() and writes its pose to that object, so a change to a
// priority, an active state or a field shows only after the next frames() call. A frame is a
// sixtieth of a second: frames(30) is half of a one-second blend.
class CameraTest : public WorldFixture {
protected:
    CameraTest() {
        registerRenderComponents(registry);
        registerCameraComponents(registry);
        registerRenderAssets(world.assets());
        // Without this call the brain is never updated and the camera stays where it was created,
        // as the last test in the file checks.
        ensureCameraSystem(world);
        Object& o = world.createObject("Main Camera");
        o.setTag("MainCamera");
        cam = &o.addComponent<Camera>();
        brain = &o.addComponent<CameraBrain>();
    }

    // The component goes live as it is added, so the order of the calls settles ties: two cameras
    // made with the default priority of 10 go to the later one. The world owns the object; the
    // reference is good until that object is destroyed.
    VirtualCamera& vcam(const std::string& name, Vec3 position, int priority = 10, float yaw = 0,
                        float fov = 60) {
        Object& o = world.createObject(name);
        o.transform().setPositionAndRotation(position, Quat::euler(0, yaw, 0));
        auto& vc = o.addComponent<VirtualCamera>();
        vc.priority = priority;
        vc.fieldOfView = fov;
        return vc;
    }

    // Reads the real camera's transform, not the virtual one's, so the checks see what would be
    // rendered.
    Vec3 camPos() const { return cam->transform().position(); }

    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraTest, ShowsTheHighestPriorityLiveCamera) {
    // With no blend time a change is a cut, so one frame is enough to reach the winner's exact
    // position.
    brain->defaultBlendTime = 0;
    VirtualCamera& low = vcam("Low", {0, 0, 0}, 10);
    VirtualCamera& high = vcam("High", {10, 0, 0}, 20);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &high);
    expectNear(camPos(), {10, 0, 0});

    high.object().setActive(false);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &low);
    expectNear(camPos(), {0, 0, 0});

    high.object().setActive(true);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &high);
    // Raised from 10 to 30 while live: the brain has to compare current priorities at each update,
    // not the ones the cameras went live with.
    low.priority = 30;
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &low);

    // Both go off before the same update, so the brain never falls back to High in between.
    low.setEnabled(false);
    high.setEnabled(false);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), nullptr);
    expectNear(camPos(), {0, 0, 0});  // left where it was
}

TEST_F(CameraTest, TiesGoToTheCameraLiveLast) {
    brain->defaultBlendTime = 0;
    VirtualCamera& a = vcam("A", {1, 0, 0});
    VirtualCamera& b = vcam("B", {2, 0, 0});
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &b);
    // No frame runs between off and on, so the brain cannot notice A's absence by looking once per
    // update. Going live again must itself renew A's place in the tie. The same holds for B below,
    // by way of its object instead of its component.
    a.setEnabled(false);
    a.setEnabled(true);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &a);
    b.object().setActive(false);
    b.object().setActive(true);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &b);
    expectNear(camPos(), {2, 0, 0});
}

TEST_F(CameraTest, BlendsOverTheDefaultBlendTime) {
    brain->blendStyle = BlendStyle::Linear;
    brain->defaultBlendTime = 1;
    vcam("A", {0, 0, 0}, 10, 0, 60);
    VirtualCamera& b = vcam("B", {10, 0, 0}, 20, 90, 40);
    // B is held back so that A is taken first; the first camera ever shown appears at once,
    // without a blend.
    b.object().setActive(false);
    frames(1);
    expectNear(camPos(), {0, 0, 0});

    b.object().setActive(true);
    frames(1);  // the frame of the change still shows the old pose
    EXPECT_TRUE(brain->isBlending());
    expectNear(camPos(), {0, 0, 0});
    frames(30);
    // The frame of the change counts as progress 0, so 30 more frames give 30/60 = 0.5. Position,
    // field of view and yaw all follow it: x from 0 to 10 is 5, 60 to 40 is 50 and 0 to 90 degrees
    // is 45.
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-4f);
    expectNear(camPos(), {5, 0, 0});
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3f);
    EXPECT_NEAR(cam->transform().eulerAngles().y, 45, 1e-2f);
    // 59 of 60 frames are still a blend; the next one completes it and must land on B's own
    // values.
    frames(29);
    EXPECT_TRUE(brain->isBlending());
    frames(1);
    EXPECT_FALSE(brain->isBlending());
    expectNear(camPos(), {10, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
}

TEST_F(CameraTest, EaseInOutStartsAndEndsSlowly) {
    struct Case {
        BlendStyle style;
        float quarter;  // x after a quarter of the blend, from 0 to 10
    };
    // A quarter of the way, t = 0.25. Linear gives t, EaseInOut 3t² - 2t³ = 0.15625, EaseIn t² =
    // 0.0625 and EaseOut 1 - (1 - t)² = 0.4375, each times the 10 units between A and B.
    const Case cases[] = {{BlendStyle::Linear, 2.5f},
                          {BlendStyle::EaseInOut, 1.5625f},
                          {BlendStyle::EaseIn, 0.625f},
                          {BlendStyle::EaseOut, 4.375f}};
    for (const Case& c : cases) {
        // Clears the cameras of the previous case but keeps the brain's object, since cam and
        // brain point into it.
        for (auto& r : world.roots()) {
            if (r.get() != &brain->object())
                world.destroy(*r);
        }
        // Lets the removals pass through a frame before A exists. The last case left the camera at
        // x = 10, and the expected values hold only if A is then shown at once instead of being
        // blended to from there.
        frames(1);
        brain->blendStyle = c.style;
        brain->defaultBlendTime = 1;
        vcam("A", {0, 0, 0}, 10);
        frames(1);
        vcam("B", {10, 0, 0}, 20);
        // One frame for the change at progress 0, then 15 of 60. The 45 below complete the blend,
        // where every style must arrive at 10.
        frames(1 + 15);
        EXPECT_NEAR(camPos().x, c.quarter, 1e-3f) << static_cast<int>(c.style);
        frames(45);
        EXPECT_NEAR(camPos().x, 10, 1e-5f) << static_cast<int>(c.style);
    }
}

TEST_F(CameraTest, BlendTimeIsTakenAtTheMomentOfTheChange) {
    brain->blendStyle = BlendStyle::Linear;
    vcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = vcam("B", {10, 0, 0}, 20);
    b.object().setActive(false);
    frames(1);

    // 0 cuts in the very frame of the change.
    brain->defaultBlendTime = 0;
    b.object().setActive(true);
    frames(1);
    EXPECT_FALSE(brain->isBlending());
    expectNear(camPos(), {10, 0, 0});

    // A softened change: 0.4 s at the change, then back to 2 s. The running
    // blend keeps its 0.4 s.
    brain->defaultBlendTime = 0.4f;
    b.object().setActive(false);
    frames(1);
    // 0.4 s is 24 frames, so 12 of them reach the middle, x = 5, and 24 the end. Had the blend
    // picked up the new 2 s, 12 frames would have covered a tenth of the way and left x at 9.
    brain->defaultBlendTime = 2;
    frames(12);
    EXPECT_NEAR(camPos().x, 5, 1e-3f);
    frames(12);
    EXPECT_FALSE(brain->isBlending());
    expectNear(camPos(), {0, 0, 0});
}

// A cut asked for before the brain's update takes that update's change at
// once and lapses with it: the blend time stays, and later changes blend.
TEST_F(CameraTest, ACutAskedForTakesTheNextUpdatesChangeOnly) {
    brain->blendStyle = BlendStyle::Linear;
    brain->defaultBlendTime = 1;
    vcam("A", {0, 0, 0}, 10);
    VirtualCamera& b = vcam("B", {10, 0, 0}, 20);
    b.object().setActive(false);
    frames(1);

    brain->cutAtNextUpdate();
    b.object().setActive(true);
    frames(1);
    EXPECT_FALSE(brain->isBlending());
    expectNear(camPos(), {10, 0, 0});
    // The cut is a one-time request and not a changed setting, so the caller has nothing to
    // restore afterwards.
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 1);

    // Asked for in a frame without a change, it is gone by the next change.
    brain->cutAtNextUpdate();
    frames(1);
    b.object().setActive(false);
    frames(1);
    EXPECT_TRUE(brain->isBlending());
}

TEST_F(CameraTest, ASwitchDuringABlendStartsFromWhereTheCameraIs) {
    brain->blendStyle = BlendStyle::Linear;
    brain->defaultBlendTime = 1;
    vcam("A", {0, 0, 0}, 10);
    frames(1);
    VirtualCamera& b = vcam("B", {10, 0, 0}, 20);
    frames(1 + 30);
    expectNear(camPos(), {5, 0, 0});
    // The new blend starts from the pose on screen and takes the full second again: 5 in the frame
    // of the change, 2.5 after 30 frames, 0 after 60. Starting from B's own pose instead would
    // make the picture jump to 10.
    b.object().setActive(false);  // back to A, from the halfway pose
    frames(1);
    expectNear(camPos(), {5, 0, 0});
    frames(30);
    expectNear(camPos(), {2.5f, 0, 0});
    frames(30);
    expectNear(camPos(), {0, 0, 0});
}

TEST_F(CameraTest, BlendsFollowTheTimeScaleUnlessTold) {
    brain->blendStyle = BlendStyle::Linear;
    brain->defaultBlendTime = 1;
    vcam("A", {0, 0, 0}, 10);
    frames(1);
    vcam("B", {10, 0, 0}, 20);
    // Starts the blend before time stops, so the frozen frames hold it at progress 0.
    frames(1);
    world.setTimeScale(0);
    frames(30);
    expectNear(camPos(), {0, 0, 0});  // frozen with the game
    // Takes effect on the running blend. The frozen half second is not made up for: 30 more frames
    // give x = 5, not 10.
    brain->ignoreTimeScale = true;
    frames(30);
    expectNear(camPos(), {5, 0, 0});
}

TEST_F(CameraTest, FollowsAndLooksAtTargets) {
    brain->defaultBlendTime = 0;
    Object& player = world.createObject("Player");
    player.transform().setPosition({3, 0, 4});
    VirtualCamera& vc = vcam("Follow", {0, 0, 0});
    vc.follow = &player.transform();
    vc.followOffset = {0, 10, -5};
    vc.lookAt = &player.transform();
    frames(1);
    // The target's {3, 0, 4} plus the offset {0, 10, -5}.
    expectNear(camPos(), {3, 10, -1});
    expectNear(vc.transform().position(), {3, 10, -1});  // the virtual camera moves too
    // The aim is taken after the move: from {3, 10, -1} to the player is {0, -10, 5}. Aimed from
    // the old place at the origin, it would point along {3, 0, 4}.
    expectNear(cam->transform().forward(), Vec3{0, -10, 5}.normalized());

    player.transform().setPosition({-2, 0, 8});
    frames(1);
    expectNear(camPos(), {-2, 10, 3});

    // Offsets turned with the target's heading.
    vc.followSpace = FollowSpace::TargetHeading;
    // A heading of 90 degrees turns the offset's -5 along z into -5 along x, so the camera stays
    // behind the target; the height is unaffected.
    player.transform().setEulerAngles({0, 90, 0});
    frames(1);
    expectNear(camPos(), Vec3{-2, 0, 8} + Vec3{-5, 10, 0});

    // With damping the camera closes in gradually and settles on the spot.
    vc.followSpace = FollowSpace::World;
    vc.damping = 0.5f;
    player.transform().setPosition({8, 0, 8});
    frames(1);
    float x = camPos().x;
    // -7 is where the heading test left the camera and 8 is the goal, so one damped frame must
    // move it without arriving.
    EXPECT_GT(x, -7);
    EXPECT_LT(x, 8);
    // Ten seconds, long against a damping of 0.5, for the remaining distance to fall below the
    // tolerance.
    frames(600);
    expectNear(camPos(), {8, 10, 3}, 1e-3f);
}

TEST_F(CameraTest, NoiseAtZeroGainLeavesThePoseAlone) {
    brain->defaultBlendTime = 0;
    VirtualCamera& vc = vcam("Shaky", {1, 2, 3}, 10, 30);
    auto& noise = vc.object().addComponent<CameraNoise>();
    noise.positionAmplitude = {0.5f, 0.5f, 0.5f};
    noise.rotationAmplitude = {2, 2, 2};
    noise.amplitudeGain = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Compared exactly, for position and rotation: at gain 0 the noise may not add even a
        // rounding error, however far its time has run.
        ASSERT_TRUE(camPos().exactlyEquals(Vec3{1, 2, 3})) << "frame " << i;
        ASSERT_EQ(cam->transform().rotation(), vc.transform().rotation());
    }
    // The virtual camera finds the noise on its own object; nothing here links the two.
    EXPECT_EQ(vc.noise(), &noise);

    noise.amplitudeGain = 1;
    // A single frame may happen to lie near zero, so the largest offset of two seconds is what
    // proves the shake.
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        float off = distance(camPos(), {1, 2, 3});
        largest = std::max(largest, off);
        // Each axis stays within its amplitude, so the offset is at most √3 × 0.5, about 0.87. The
        // turn is bounded likewise: √3 × 2 is about 3.46, hence 3.5.
        ASSERT_LE(off, std::sqrt(3.0f) * 0.5f + 1e-4f);
        ASSERT_LE(angleBetween(cam->transform().rotation(), vc.transform().rotation()), 3.5f);
    }
    EXPECT_GT(largest, 0.05f) << "gain 1 shakes";
    // The noise is added on the way to the real camera only. Written to the virtual camera, it
    // would pile up from frame to frame.
    EXPECT_TRUE(vc.transform().position().exactlyEquals({1, 2, 3})) << "the shake never feeds back";

    noise.amplitudeGain = 0;
    frames(1);
    EXPECT_TRUE(camPos().exactlyEquals(Vec3{1, 2, 3}));

    // The gain scales the shake.
    noise.amplitudeGain = 1;
    // No frame runs before the gain is halved, so both readings sample the noise at the same
    // moment and differ by the gain alone.
    Vec3 full = noise.positionOffset(), turn = noise.rotationOffset();
    // Zero offsets would pass the two comparisons below whatever the gain did.
    ASSERT_GT(full.sqrLength() + turn.sqrLength(), 0);
    noise.amplitudeGain = 0.5f;
    expectNear(noise.positionOffset(), full * 0.5f, 1e-6f);
    expectNear(noise.rotationOffset(), turn * 0.5f, 1e-6f);
}

/// Positions of a shaking camera over some frames in a fresh world.
std::vector<Vec3> shakeTrace(int seed) {
    // Registry and world are local, so runs share no state and each starts its clock afresh.
    ComponentRegistry registry;
    registerRenderComponents(registry);
    registerCameraComponents(registry);
    World world(registry);
    ensureCameraSystem(world);
    Object& camObj = world.createObject("Main");
    camObj.addComponent<Camera>();
    camObj.addComponent<CameraBrain>();
    Object& v = world.createObject("V");
    v.addComponent<VirtualCamera>();
    auto& n = v.addComponent<CameraNoise>();
    n.amplitudeGain = 1;
    n.positionAmplitude = {1, 1, 1};
    n.seed = seed;
    std::vector<Vec3> out;
    for (int i = 0; i < 30; ++i) {
        // A fixed step, so that two traces can differ only by their seed.
        world.advance(1.0f / 60);
        // V is never moved, so what the camera shows from frame to frame is the noise offset
        // itself.
        out.push_back(camObj.transform().position());
    }
    return out;
}

TEST(CameraNoiseTest, TheSameSeedShakesTheSameWay) {
    auto a = shakeTrace(7), b = shakeTrace(7), c = shakeTrace(8);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(a[i].exactlyEquals(b[i])) << i;
    // One differing frame is enough, as two seeds may well agree now and then.
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i)
        differs |= !a[i].exactlyEquals(c[i]);
    EXPECT_TRUE(differs);
    // Smooth: neighbouring frames stay close.
    for (size_t i = 1; i < a.size(); ++i)
        EXPECT_LT(distance(a[i], a[i - 1]), 0.25f) << i;
}

TEST_F(CameraTest, TheFrameIsCulledFromWhereTheBrainPutTheCamera) {
    brain->defaultBlendTime = 0;
    Object& cube = world.createObject("Cube");
    // Seen from Here the cube is about 84 degrees off the view axis (100 across, 10 ahead), far
    // outside a 60 degree view. From There it lies 10 straight ahead.
    cube.transform().setPosition({100, 0, 10});
    cube.addComponent<MeshFilter>().setSharedMesh(world.assets().get<Mesh>("cube"));
    auto& r = cube.addComponent<MeshRenderer>();
    vcam("Here", {0, 0, 0}, 10);
    VirtualCamera& there = vcam("There", {100, 0, 0}, 20);
    there.object().setActive(false);
    frames(1);
    EXPECT_FALSE(r.isVisible());
    there.object().setActive(true);
    // Exactly one frame: culling that ran before the brain would still use the view from Here and
    // report the cube hidden.
    frames(1);
    EXPECT_TRUE(r.isVisible()) << "culled after the brain moved, in the same frame";
}

/// Resolves references by object path in the running world.
class PathContext : public ReadContext {
public:
    // Fills in the world pointer inherited from ReadContext. The context does not own the world,
    // which must outlive it.
    explicit PathContext(World& w) { world = &w; }
    Object* resolveObject(std::string_view path) override { return world->find(path); }
};

TEST_F(CameraTest, ContentAuthorsCamerasByFieldName) {
    // Created before any fields are read, so the path "Player" can be found.
    Object& player = world.createObject("Player");
    player.transform().setPosition({1, 0, 1});
    Object& o = world.createObject("Follow Camera");
    PathContext ctx(world);
    const ComponentType* vcType = registry.find("VirtualCamera");
    const ComponentType* noiseType = registry.find("CameraNoise");
    // The fixture registered these types. An assertion, because the pointers are used right away.
    ASSERT_TRUE(vcType && noiseType && registry.find("CameraBrain"));
    // The type makes the component and the object takes it over. The cast holds because the type
    // was looked up under VirtualCamera's name.
    auto& vc = static_cast<VirtualCamera&>(o.addComponent(vcType->create()));
    vcType->readFields(&vc, Json::parse(R"({"priority": 15, "follow": "Player",
        "followOffset": [0, 8, -4], "followSpace": "TargetHeading", "lookAt": "Player"})"),
                       ctx);
    auto& noise = static_cast<CameraNoise&>(o.addComponent(noiseType->create()));
    noiseType->readFields(&noise, Json::parse(R"({"amplitudeGain": 0, "seed": 3})"), ctx);
    registry.find("CameraBrain")
        ->readFields(brain, Json::parse(R"({"defaultBlendTime": 0, "blendStyle": "Cut"})"), ctx);

    EXPECT_EQ(vc.priority, 15);
    // The content names an object, while the field ends up holding that object's transform.
    EXPECT_EQ(vc.follow.get(), &player.transform());
    EXPECT_EQ(vc.followSpace, FollowSpace::TargetHeading);
    EXPECT_EQ(brain->blendStyle, BlendStyle::Cut);
    EXPECT_EQ(vc.noise(), &noise);
    frames(1);
    EXPECT_EQ(brain->activeCamera(), &vc);
    // {1, 0, 1} plus {0, 8, -4}. The player is not turned, so TargetHeading leaves the offset as
    // written.
    expectNear(camPos(), {1, 8, -3});
    // An unknown enum name is an error for the content's author to see, not a silent default.
    EXPECT_THROW(vcType->readFields(&vc, Json::parse(R"({"followSpace": "Sideways"})"), ctx),
                 ContentError);
}

TEST(CameraBrainTest, DoesNothingWithoutTheCameraSystem) {
    // Left empty, and no camera system is set up: adding the components must not bring one in by
    // itself.
    ComponentRegistry registry;
    World world(registry);
    Object& o = world.createObject("Main");
    o.transform().setPosition({1, 1, 1});
    auto& brain = o.addComponent<CameraBrain>();
    Object& v = world.createObject("V");
    // Away from the brain's {1, 1, 1}, so that any update of the brain would show as a move.
    v.transform().setPosition({5, 5, 5});
    v.addComponent<VirtualCamera>();
    world.advance(1.0f / 60);
    EXPECT_EQ(brain.activeCamera(), nullptr);
    EXPECT_EQ(o.transform().position(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace sl::test
