// The capsule character controller: falling and landing, grounded state,
// sliding along walls, steps and slopes, and no tunnelling through thin walls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace sl::test {
namespace {

// Drives capsule controllers through small scenes of boxes and meshes and checks where they end
// up. A test first attaches its colliders, then places one or two controllers and calls
// walkAndFall on them once per frame through run(). Most tests spend a few frames without walking
// so that the capsule settles on the floor before the motion under test begins. Results are read
// from the transform, the grounded state, the velocity and the collision flags. TunnelTest builds
// on the same fixture and repeats one scene over a table of speeds, frame times and angles.
class ControllerTest : public PhysicsFixture {};

// What the player's mover does each frame: walk, and fall at a constant
// 9.81 units per second while not grounded.
void walkAndFall(CharacterController& cc, Vec3 velocity, float dt) {
    // Read before the walk, so the fall depends on the state at the start of the frame. In the
    // frame that leaves the ground there is no fall yet; it begins with the next call.
    bool grounded = cc.isGrounded();
    Vec3 horizontal{velocity.x, 0, velocity.z};
    // Standing still makes no horizontal move, so a grounded character with zero velocity is not
    // moved at all.
    if (horizontal.sqrLength() > 0)
        cc.move(horizontal * dt);
    if (!grounded)
        cc.move({0, -9.81f * dt, 0});
}

TEST_F(ControllerTest, FallsAtTheGivenSpeedLandsOnTheFloorAndStaysGrounded) {
    floor();
    CharacterController& cc = controllerAt({0, 3, 0});
    EXPECT_FALSE(cc.isGrounded());
    const float dt = kDt;
    run(10, dt, [&] { walkAndFall(cc, {}, dt); });
    // Ten frames of 1/60 s at 9.81 units per second drop 1.635, leaving the capsule at about
    // 1.365, still clear of the floor.
    EXPECT_NEAR(cc.transform().position().y, 3.0f - 10 * 9.81f * dt, 1e-3f);
    EXPECT_FALSE(cc.isGrounded());
    // The fall speed is the same in every frame; nothing here accelerates it.
    EXPECT_NEAR(cc.velocity().y, -9.81f, 1e-2f);

    run(60, dt, [&] { walkAndFall(cc, {}, dt); });
    EXPECT_TRUE(cc.isGrounded());
    // The capsule rests skinWidth above the floor.
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 2e-3f);

    // Walking on the floor keeps it grounded and at the same height.
    run(30, dt, [&] { walkAndFall(cc, {8, 0, 0}, dt); });
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, cc.skinWidth, 2e-3f);
    EXPECT_NEAR(cc.transform().position().x, 8 * 30 * dt, 1e-3f);
    EXPECT_NEAR(cc.velocity().x, 8.0f, 1e-2f);
}

TEST_F(ControllerTest, LandsAndWalksOnAMeshFloor) {
    auto o = world.createDetached("Ground");
    auto& mesh = o->addComponent<MeshCollider>();
    mesh.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Both triangles are wound so that the cross product of their first two edges, taken from
    // vertex 0, points up.
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    // The vertices lie at local y = 0, so the resting height of 1 checked below holds only if the
    // collider follows its object's transform.
    o->transform().setPosition({0, 1, 0});
    world.attachRoot(std::move(o));
    CharacterController& cc = controllerAt({0, 3, 0});
    const float dt = kDt;
    run(60, dt, [&] { walkAndFall(cc, {}, dt); });
    ASSERT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.0f + cc.skinWidth, 2e-3f);
    run(60, dt, [&] { walkAndFall(cc, {0, 0, 6}, dt); });
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().z, 6.0f, 1e-2f);
    EXPECT_NEAR(cc.transform().position().y, 1.0f + cc.skinWidth, 2e-3f);
}

TEST_F(ControllerTest, WalkingOffALedgeFallsWhileStillWalking) {
    boxAt("Ledge", {0, -0.5f, 0}, {4, 1, 4});      // top at 0, edge at x = 2
    boxAt("Below", {0, -5.5f, 0}, {100, 1, 100});  // top at -5
    CharacterController& cc = controllerAt({0, 0.2f, 0});
    const float dt = kDt;
    run(20, dt, [&] { walkAndFall(cc, {}, dt); });
    ASSERT_TRUE(cc.isGrounded());
    // 3 units of walking at 8 u/s: past the edge (2 + radius) after about 0.3 s.
    bool leftGround = false;
    float yWhenLeft = 0;
    run(24, dt, [&] {
        walkAndFall(cc, {8, 0, 0}, dt);
        // Keeps only the height of the first frame off the ground; later frames must not overwrite
        // it.
        if (!leftGround && !cc.isGrounded()) {
            leftGround = true;
            yWhenLeft = cc.transform().position().y;
        }
    });
    ASSERT_TRUE(leftGround);
    Vec3 p = cc.transform().position();
    EXPECT_GT(p.x, 2.5f);
    // A frame falls 9.81 / 60 = 0.16 units, so sinking by more than 0.5 takes about four frames in
    // which walking and falling both happen.
    EXPECT_LT(p.y, yWhenLeft - 0.5f) << "sinks while walking";
    run(120, dt, [&] { walkAndFall(cc, {}, dt); });
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, -5.0f + cc.skinWidth, 2e-3f);
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    floor();
    boxAt("Wall", {2, 1.5f, 0}, {0.2f, 3, 40});  // face at x = 1.9
    CharacterController& cc = controllerAt({0, 0, 0});
    const float dt = kDt;
    run(5, dt, [&] { walkAndFall(cc, {}, dt); });
    Vec3 dir = Vec3{1, 0, 1}.normalized();
    run(60, dt, [&] { walkAndFall(cc, dir * 8.0f, dt); });
    Vec3 p = cc.transform().position();
    // The two bounds on x work together: the upper one keeps the capsule out of the wall, the
    // lower one shows that it reached it and did not stop early.
    EXPECT_LE(p.x, 1.9f - cc.radius) << "stays out of the wall";
    EXPECT_GT(p.x, 1.9f - cc.radius - cc.skinWidth - 0.02f) << "pressed against it";
    // Along the wall it keeps the motion's parallel part: 8 * cos 45 for 1 s.
    EXPECT_NEAR(p.z, 8.0f * std::sqrt(0.5f), 0.1f);
    // Once grounded, walkAndFall makes only the horizontal move, so that is the last move made
    // before the flags are read.
    EXPECT_TRUE(cc.collisionFlags() & kCollidedSides);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, StopsInACornerWithoutJitter) {
    floor();
    boxAt("WallX", {2, 1.5f, 0}, {0.2f, 3, 10});
    boxAt("WallZ", {0, 1.5f, 2}, {10, 3, 0.2f});
    CharacterController& cc = controllerAt({0, 0, 0});
    const float dt = kDt;
    run(60, dt, [&] { walkAndFall(cc, Vec3{1, 0, 1}.normalized() * 8.0f, dt); });
    Vec3 a = cc.transform().position();
    // Keeps pushing into the corner for ten more frames. Both walls have their inner face at 1.9,
    // and a solver that bounced between them would shift the position between the two readings.
    run(10, dt, [&] { walkAndFall(cc, Vec3{1, 0, 1}.normalized() * 8.0f, dt); });
    Vec3 b = cc.transform().position();
    EXPECT_LE(a.x, 1.9f - cc.radius);
    EXPECT_LE(a.z, 1.9f - cc.radius);
    EXPECT_LT(distance(a, b), 1e-3f);
}

// One wall and one approach to it. The length of a single move is speed * dt: 200 units per second
// at 1/30 s is 6.7 units, over 30 times the thickness of the box wall, so checking only where a
// move ends would miss it.
struct TunnelCase {
    float speed;
    float dt;
    float wallYaw;      // degrees
    float approachYaw;  // heading of the motion
    bool meshWall;      // a single two-sided quad instead of a box
};

class TunnelTest : public ControllerTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, NeverPassesThroughAThinWall) {
    const TunnelCase c = GetParam();
    floor();
    // The wall's plane goes through (3, *, 0) with normal along its turned x axis.
    Quat turn = Quat::euler(0, c.wallYaw, 0);
    Vec3 normal = turn * Vec3::right();
    if (c.meshWall) {
        auto o = world.createDetached("Wall");
        o->transform().setPosition({3, 0, 0});
        o->transform().setRotation(turn);
        auto& mesh = o->addComponent<MeshCollider>();
        // The quad lies in the local plane x = 0, so after the turn its plane still passes through
        // the object's position, just as the box's middle plane does.
        mesh.vertices = {{0, 0, -20}, {0, 0, 20}, {0, 4, 20}, {0, 4, -20}};
        mesh.triangles = {0, 1, 2, 0, 2, 3};
        world.attachRoot(std::move(o));
    } else {
        boxAt("Wall", {3, 2, 0}, {0.2f, 4, 40}, c.wallYaw);
    }
    CharacterController& cc = controllerAt({0, 0, 0});
    run(5, c.dt, [&] { walkAndFall(cc, {}, c.dt); });
    Vec3 motion = directionFromHeading(c.approachYaw) * c.speed;
    // Starts far above any real distance, so the first frame replaces it.
    float worst = 1e9f;
    run(static_cast<int>(2.0f / c.dt), c.dt, [&] {
        walkAndFall(cc, motion, c.dt);
        Vec3 centre = cc.transform().position() + Vec3{0, 1, 0};
        // Signed distance from the capsule's centre to the wall plane: 3 at the start for an
        // unturned wall, and negative once the centre is through. Keeping the minimum catches a
        // crossing even if a later frame comes back. The normal is horizontal, so height plays no
        // part.
        worst = std::min(worst, dot(Vec3{3, 1, 0} - centre, normal));
    });
    // The capsule's centre never gets nearer the wall's middle plane than its
    // radius plus the half thickness, less a little for the sweeps' tolerance.
    float half = c.meshWall ? 0.0f : 0.1f;
    EXPECT_GT(worst, cc.radius + half - 2e-3f);
    // Without this upper bound a controller that never moved would pass the check above.
    EXPECT_LT(worst, cc.radius + half + cc.skinWidth + 0.01f) << "it did reach the wall";
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndAngles, TunnelTest,
                         ::testing::Values(TunnelCase{12, 1 / 60.0f, 0, 90, false},
                                           TunnelCase{12, 1 / 60.0f, 30, 90, false},
                                           TunnelCase{12, 1 / 60.0f, 0, 60, false},
                                           TunnelCase{12, 1 / 10.0f, 0, 90, false},
                                           TunnelCase{60, 1 / 60.0f, 0, 90, false},
                                           TunnelCase{200, 1 / 30.0f, -20, 100, false},
                                           TunnelCase{12, 1 / 60.0f, 0, 90, true},
                                           TunnelCase{40, 1 / 20.0f, 45, 80, true}),
                         [](const ::testing::TestParamInfo<TunnelCase>& info) {
                             const TunnelCase& c = info.param;
                             // Gives names such as 12ups_60fps_box_0. The index is needed because
                             // several rows share speed, rate and wall type, and test names must
                             // be unique. Rounding the rate guards against 1 / dt landing just
                             // below a whole number.
                             return std::to_string(static_cast<int>(c.speed)) + "ups_" +
                                    std::to_string(static_cast<int>(std::lround(1.0f / c.dt))) +
                                    "fps_" + (c.meshWall ? "mesh_" : "box_") +
                                    std::to_string(info.index);
                         });

TEST_F(ControllerTest, ClimbsStepsUpToStepOffsetAndNoHigher) {
    floor();
    boxAt("Low", {3, 0.125f, -3}, {2, 0.25f, 2});  // 0.25 high
    boxAt("High", {3, 0.25f, 3}, {2, 0.5f, 2});    // 0.5 high
    CharacterController& low = controllerAt({0, 0, -3}, "A");
    CharacterController& high = controllerAt({0, 0, 3}, "B");
    const float dt = kDt;
    // Both controllers live in one world and are moved in the same callback, each in its own lane
    // at z = -3 or z = 3.
    run(5, dt, [&] {
        walkAndFall(low, {}, dt);
        walkAndFall(high, {}, dt);
    });
    run(45, dt, [&] {
        walkAndFall(low, {4, 0, 0}, dt);
        walkAndFall(high, {4, 0, 0}, dt);
    });
    EXPECT_NEAR(low.transform().position().y, 0.25f + low.skinWidth, 5e-3f);
    // 45 frames at 4 units per second cover 3 units, which puts the capsule on top of the low box
    // spanning x = 2..4.
    EXPECT_GT(low.transform().position().x, 2.5f);
    EXPECT_NEAR(high.transform().position().y, high.skinWidth, 5e-3f);
    EXPECT_LT(high.transform().position().x, 2.0f - high.radius + 1e-3f);
}

TEST_F(ControllerTest, WalksUpGentleSlopesButNotSteepOnes) {
    floor();
    // Ramps rising along +x from x = 1: boxes turned about z.
    auto ramp = [&](const char* name, float z, float degrees) {
        auto o = world.createDetached(name);
        float len = 6;
        float rad = degrees * kDeg2Rad;
        // Bottom edge of the top face at (1, 0, z).
        Vec3 up = Vec3{-std::sin(rad), std::cos(rad), 0};
        Vec3 along = Vec3{std::cos(rad), std::sin(rad), 0};
        // Goes from the bottom edge half the length up the slope, then half the thickness down
        // from the top face. For 30 degrees the centre comes to about (3.85, 1.07, z).
        o->transform().setPosition(Vec3{1, 0, z} + along * (len / 2) - up * 0.5f);
        o->transform().setRotation(Quat::euler(0, 0, degrees));
        o->addComponent<BoxCollider>().size = {len, 1, 3};
        world.attachRoot(std::move(o));
    };
    ramp("Gentle", -4, 30);
    ramp("Steep", 4, 60);
    CharacterController& a = controllerAt({0, 0, -4}, "A");
    CharacterController& b = controllerAt({0, 0, 4}, "B");
    const float dt = kDt;
    run(5, dt, [&] {
        walkAndFall(a, {}, dt);
        walkAndFall(b, {}, dt);
    });
    run(60, dt, [&] {
        walkAndFall(a, {4, 0, 0}, dt);
        walkAndFall(b, {4, 0, 0}, dt);
    });
    EXPECT_GT(a.transform().position().y, 1.0f) << "climbed the 30 degree ramp";
    // The steep ramp starts at x = 1, so without the slope limit this controller would have
    // climbed well past these bounds in its 4 units of walking.
    EXPECT_LT(b.transform().position().y, 0.35f) << "held back by the 60 degree ramp";
    EXPECT_LT(b.transform().position().x, 1.5f);
}

TEST_F(ControllerTest, TriggersDoNotBlockAndAnInactiveControllerDoesNotMove) {
    floor();
    boxAt("Pad", {2, 1, 0}, {1, 2, 4}, 0, 0, true);
    CharacterController& cc = controllerAt({0, 0, 0});
    const float dt = kDt;
    run(60, dt, [&] { walkAndFall(cc, {4, 0, 0}, dt); });
    // The pad spans x = 1.5..2.5, right across the path, yet the full 4 units are covered.
    EXPECT_NEAR(cc.transform().position().x, 4.0f, 1e-3f);

    cc.object().setActive(false);
    // Created after the deactivation and just before the move, so the message checked below
    // belongs to that refused move.
    LogCapture capture;
    EXPECT_EQ(cc.move({1, 0, 0}), kCollidedNone);
    EXPECT_NEAR(cc.transform().position().x, 4.0f, 1e-3f);
    EXPECT_TRUE(capture.contains("cannot move"));
}

}  // namespace
}  // namespace sl::test
