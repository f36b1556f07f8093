// Trigger enter, stay and exit, and contact enter: who hears them, when, in
// what order, and what leaving a trigger by deactivation or destruction gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace sl::test {
namespace {

using Events = std::vector<std::string>;

class CallbackTest : public PhysicsFixture {
protected:
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

TEST_F(CallbackTest, WalkingThroughATriggerGivesEnterThenStayEveryStepThenExit) {
    Object& pad = boxAt("Pad", {3, 1, 0}, {1, 2, 4}, 0, 0, true);
    recorder(pad);
    CharacterController& cc = controllerAt({0, 0, 0});
    recorder(cc.object());
    const float dt = kDt;
    // 4 u/s for 2 s: in the pad (x from about 1.9 to 4.1 for the centre) for about half a second.
    std::int64_t stepsBefore = world.time().physicsStepCount;
    run(120, dt, [&] { cc.move({4 * dt, 0, 0}); });
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[0], "Pad.enter(Player)");
    EXPECT_EQ(events[1], "Player.enter(Pad)");
    EXPECT_EQ(events[events.size() - 2], "Pad.exit(Player)");
    EXPECT_EQ(events.back(), "Player.exit(Pad)");
    for (std::size_t i = 2; i + 2 < events.size(); i += 2) {
        EXPECT_EQ(events[i], "Pad.stay(Player)");
        EXPECT_EQ(events[i + 1], "Player.stay(Pad)");
    }
    // Overlapping for about 2.2 + 2 * skin units at 4 u/s: some 28 steps of 0.02 s.
    int stays = count("Pad.stay(Player)");
    EXPECT_GE(stays, 24);
    EXPECT_LE(stays, 32);
    EXPECT_GT(world.time().physicsStepCount - stepsBefore, stays + 2);
}

struct LeaveCase {
    const char* name;
    int how;  // 0 deactivate the player, 1 disable its controller, 2 destroy the player
    Events expected;
};

class LeaveTest : public CallbackTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingATriggerWithoutMovingOutGivesOneExit) {
    const LeaveCase& c = GetParam();
    Object& pad = boxAt("Pad", {0, 1, 0}, {4, 2, 4}, 0, 0, true);
    recorder(pad);
    CharacterController& cc = controllerAt({0, 0, 0});
    recorder(cc.object());
    frames(6);  // 0.1 s: enter and a few stays
    ASSERT_EQ(events[0], "Pad.enter(Player)");
    ASSERT_EQ(count("Pad.stay(Player)"), 4);
    events.clear();
    if (c.how == 0)
        cc.object().setActive(false);
    if (c.how == 1)
        cc.setEnabled(false);
    if (c.how == 2)
        world.destroy(cc.object());
    frames(6);
    EXPECT_EQ(events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTest,
    ::testing::Values(
        // The inactive object hears nothing; the pad hears the exit in the next step.
        LeaveCase{"Deactivate", 0, {"Pad.exit(Player)"}},
        // The object stays active, so both sides hear it.
        LeaveCase{"DisableCollider", 1, {"Pad.exit(Player)", "Player.exit(Pad)"}},
        // Owed exits go out when the collider is destroyed, at the end of that frame.
        LeaveCase{"Destroy", 2, {"Pad.exit(Player)"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(CallbackTest, ReactivatedInsideATriggerEntersAgain) {
    Object& pad = boxAt("Pad", {0, 1, 0}, {4, 2, 4}, 0, 0, true);
    recorder(pad);
    CharacterController& cc = controllerAt({0, 0, 0});
    frames(3);
    cc.object().setActive(false);
    frames(3);
    cc.object().setActive(true);
    frames(3);
    EXPECT_EQ(count("Pad.enter(Player)"), 2);
    EXPECT_EQ(count("Pad.exit(Player)"), 1);
    auto exit = std::find(events.begin(), events.end(), "Pad.exit(Player)");
    auto second = std::find(exit, events.end(), "Pad.enter(Player)");
    EXPECT_NE(second, events.end()) << "exit comes before the second enter";
}

TEST_F(CallbackTest, PairsWithoutABodyOrControllerDoNotReport) {
    Object& pad = boxAt("Pad", {0, 1, 0}, {4, 2, 4}, 0, 0, true);
    recorder(pad);
    Object& crate = boxAt("Crate", {0, 1, 0}, {1, 1, 1});
    recorder(crate);
    Object& other = boxAt("OtherTrigger", {0, 1, 0}, {1, 1, 1}, 0, 0, true);
    recorder(other);
    frames(10);
    EXPECT_TRUE(events.empty());

    // A kinematic body makes the crate a reporter.
    auto& rb = crate.addComponent<Rigidbody>();
    rb.isKinematic = true;
    frames(3);
    EXPECT_EQ(count("Crate.enter(Pad)"), 1);
    EXPECT_EQ(count("Crate.enter(OtherTrigger)"), 1);
    EXPECT_EQ(count("OtherTrigger.enter(Pad)"), 0) << "two triggers without a body stay silent";
}

TEST_F(CallbackTest, AFallingBodyReportsOneContactToBothSides) {
    Object& ground = floor();
    recorder(ground);
    auto o = world.createDetached("Crate");
    o->transform().setPosition({0, 2, 0});
    o->addComponent<BoxCollider>();
    o->addComponent<Rigidbody>();
    Object& crate = world.attachRoot(std::move(o));
    PhysicsRecorder& rec = recorder(crate);
    frames(120);
    EXPECT_EQ(events, (Events{"Floor.contact(Crate)", "Crate.contact(Floor)"}));
    ASSERT_EQ(rec.contacts.size(), 1u);
    const Contact& c = rec.contacts[0];
    EXPECT_EQ(&c.collider->object(), &ground);
    EXPECT_EQ(&c.thisCollider->object(), &crate);
    EXPECT_GT(c.normal.y, 0.9f) << "from the floor towards the crate";
    EXPECT_LT(c.relativeVelocity.y, -3.0f) << "the crate was falling onto the floor";
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f) << "within one step's fall of the surface";
    // It came to rest on the floor.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(CallbackTest, AControllerTouchingAKinematicBodyReportsContactToBoth) {
    floor();
    auto o = world.createDetached("Spinner");
    o->transform().setPosition({3, 1, 0});
    o->addComponent<BoxCollider>().size = {1, 2, 4};
    o->addComponent<Rigidbody>().isKinematic = true;
    Object& spinner = world.attachRoot(std::move(o));
    PhysicsRecorder& spun = recorder(spinner);
    CharacterController& cc = controllerAt({0, 0, 0});
    recorder(cc.object());
    const float dt = kDt;
    run(60, dt, [&] { cc.move({4 * dt, -0.01f, 0}); });
    EXPECT_EQ(count("Spinner.contact(Player)"), 1);
    EXPECT_EQ(count("Player.contact(Spinner)"), 1);
    auto it = std::find_if(spun.contacts.begin(), spun.contacts.end(),
                           [&](const Contact& c) { return c.collider == &cc; });
    ASSERT_NE(it, spun.contacts.end());
    EXPECT_GT(it->normal.x, 0.9f) << "from the player towards the spinner";
    EXPECT_LT(cc.transform().position().x, 2.5f - cc.radius + 1e-3f) << "and it blocks";
}

TEST_F(CallbackTest, CallbacksMayDeactivateTheOtherSideSafely) {
    // A hazard that switches off whatever enters it, as projectiles are switched off on impact.
    class Killer : public Component {
    public:
        void onTriggerEnter(Collider& other) override { other.object().setActive(false); }
    };
    Object& pad = boxAt("Pad", {0, 1, 0}, {4, 2, 4}, 0, 0, true);
    pad.addComponent<Killer>();
    recorder(pad);
    CharacterController& cc = controllerAt({0, 0, 0});
    recorder(cc.object());
    frames(6);
    EXPECT_FALSE(cc.object().activeSelf());
    EXPECT_EQ(events, (Events{"Pad.enter(Player)", "Pad.exit(Player)"}));
}

}  // namespace
}  // namespace sl::test
