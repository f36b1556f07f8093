// Rigid bodies: gravity, velocities, forces by mode, kinematic bodies and the
// kinematic switch.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace sl::test {
namespace {

// Drops, pushes and teleports single bodies in a fresh scene, runs a fixed number of frames, then
// compares velocity and position with hand-worked physics. Bodies come from one helper that builds
// a sphere of radius 0.5 and hands back its rigid body. Frames and physics steps differ: 60 frames
// make one second, which holds 50 steps of 0.02 s, so tolerances are often about one step wide.
class BodyTest : public PhysicsFixture {
protected:
    // The object is fully set up while detached, so it joins the world with its position,
    // collider, mass and gravity flag in place. The returned reference outlives the move because
    // the world then owns the object.
    Rigidbody& bodyAt(const std::string& name, Vec3 p, float mass = 1, bool gravity = true) {
        auto o = world.createDetached(name);
        o->transform().setPosition(p);
        o->addComponent<SphereCollider>().radius = 0.5f;
        auto& rb = o->addComponent<Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        world.attachRoot(std::move(o));
        return rb;
    }
};

TEST_F(BodyTest, FallsUnderGravityAndLandsOnTheFloor) {
    floor();
    Rigidbody& rb = bodyAt("Ball", {0, 10, 0});
    frames(30);  // 0.5 s, 25 steps
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.05f);
    // Stepping velocity before position would drop it 9.81 * 0.0004 * 325 = 1.275 instead of the
    // exact 1.226; the tolerance covers both.
    EXPECT_NEAR(rb.position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
    frames(240);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.05f);
}

TEST_F(BodyTest, AccelerationIgnoresMassForceDoesNot) {
    Rigidbody& light = bodyAt("Light", {0, 0, 0}, 1, false);
    Rigidbody& heavy = bodyAt("Heavy", {5, 0, 0}, 10, false);
    Rigidbody& pushed = bodyAt("Pushed", {10, 0, 0}, 10, false);
    // 5 u/s^2 for 1 s, applied every physics step as the game does.
    Object& o = world.createObject("Pusher");
    class Pusher : public Component {
    public:
        std::vector<Rigidbody*> accel;
        Rigidbody* force = nullptr;
        void onPhysicsStep() override {
            for (Rigidbody* rb : accel)
                rb->addForce({0, 0, 5}, ForceMode::Acceleration);
            force->addForce({0, 0, 5}, ForceMode::Force);
        }
    };
    auto& pusher = o.addComponent<Pusher>();
    pusher.accel = {&light, &heavy};
    pusher.force = &pushed;
    frames(61);  // first frame only starts the pusher; then 50 steps
    // One step adds 5 * 0.02 = 0.1, so a step more or less still passes.
    EXPECT_NEAR(light.velocity().z, 5.0f, 0.11f);
    EXPECT_NEAR(heavy.velocity().z, light.velocity().z, 1e-4f);
    EXPECT_NEAR(pushed.velocity().z, light.velocity().z / 10, 1e-3f);
    EXPECT_NEAR(light.velocity().y, 0.0f, 1e-6f) << "no gravity";
}

TEST_F(BodyTest, ImpulsesAndVelocityChangesActAtOnce) {
    Rigidbody& a = bodyAt("A", {0, 0, 0}, 2, false);
    a.addForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(a.velocity().x, 2.0f, 1e-6f);
    // Mass 2 must not matter here: dividing by it would give 2.5, not 3.
    a.addForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(a.velocity().x, 3.0f, 1e-6f);
    frames(61);  // 50 steps, 1 s
    EXPECT_NEAR(a.position().x, 3.0f, 0.01f);
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndPushOthers) {
    floor();
    auto o = world.createDetached("Pusher");
    o->transform().setPosition({0, 1, 0});
    o->addComponent<BoxCollider>().size = {1, 2, 4};
    auto& kin = o->addComponent<Rigidbody>();
    kin.isKinematic = true;
    Object& pusher = world.attachRoot(std::move(o));
    Rigidbody& ball = bodyAt("Ball", {2, 0.5f, 0});
    frames(5);
    for (int i = 0; i < 60; ++i) {
        // Each target is 0.06 ahead of the current transform, which is 3 units per second at one
        // move per step.
        kin.movePosition(pusher.transform().position() + Vec3{3 * 0.02f, 0, 0});
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().y, 1.0f, 1e-4f) << "no gravity on kinematic bodies";
    EXPECT_GT(pusher.transform().position().x, 1.5f);
    // Half the box width plus the ball radius is 1.0, so 0.9 allows slight overlap.
    EXPECT_GT(ball.position().x, pusher.transform().position().x + 0.9f) << "pushed ahead of it";
}

TEST_F(BodyTest, SwitchingToKinematicStopsTheSimulation) {
    Rigidbody& rb = bodyAt("Ball", {0, 10, 0});
    frames(30);
    float y = rb.position().y;
    rb.isKinematic = true;
    frames(30);
    // The ball falls at about 4.9, or 0.1 per step.
    EXPECT_NEAR(rb.position().y, y, 0.2f) << "stopped within a step";
    float held = rb.position().y;
    frames(30);
    EXPECT_EQ(rb.position().y, held);
    rb.transform().setPosition({0, 3, 0});
    frames(2);
    EXPECT_EQ(rb.position().y, 3.0f) << "follows its transform";
    rb.isKinematic = false;
    frames(30);
    // Half a second from rest drops about 1.2, from 3 to roughly 1.8.
    EXPECT_LT(rb.position().y, 2.0f) << "falls again";
}

TEST_F(BodyTest, SetVelocityMovesTheBodyAndTeleportsAreKept) {
    Rigidbody& rb = bodyAt("Ball", {0, 0, 0}, 1, false);
    rb.setVelocity({0, 0, 2});
    frames(61);
    EXPECT_NEAR(rb.position().z, 2.0f, 0.05f);
    rb.transform().setPosition({5, 5, 5});
    frames(2);
    EXPECT_NEAR(rb.position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f) << "velocity kept across a teleport";
}

}  // namespace
}  // namespace sl::test
