// What the animator does to the child transforms, with the shipped humanoid
// clips and small authored controllers; and refusal of bad controllers.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/anim/anim_fixture.h"

namespace sl::test {
namespace {

// Adds a signed pitch reading to the shared animation fixture. A pose test needs its steps in
// order: build the model, set any rest pose, attach the animator, step frames, then read the child
// transforms. Setting a rest pose after the animator has started would change what undriven
// channels are expected to return to.
class PoseTest : public AnimFixture {
protected:
    // Gives the child's pitch in degrees with a sign, so that swings to either side of zero can be
    // compared. The path must name an existing child, because the result of find is used directly.
    float pitch(Object& model, const char* path) {
        float x = model.transform().find(path)->localEulerAngles().x;
        // Angles above 180 become negative: 330 reads as -30, while 30 stays 30. Without this a
        // leg swinging back would look like a large forward angle, and the minimum and maximum in
        // the walk test would mean nothing.
        return x > 180 ? x - 360 : x;
    }
};

// Runs the shipped controller through its states in one go, so each part starts from the state the
// part before left behind.
TEST_F(PoseTest, TheShippedHumanoidWalksAttacksAndFalls) {
    Object& model = rig();
    receiver(model);
    std::string error;
    auto c = world.assets().get<AnimatorController>("humanoid", &error);
    ASSERT_TRUE(c) << error;
    auto& a = animate(model, c, "humanoid");

    a.setFloat("speed", 0.13f);
    frames(20);  // past the blend into Walk
    ASSERT_EQ(a.currentState(), "Walk");
    // Over one cycle the legs swing opposite each other through a wide arc.
    float lo = 0, hi = 0;
    // With the default step of 1/60 s, 48 frames cover 0.8 s. Both extremes start at 0, so the
    // checks after the loop need a real swing to each side.
    for (int i = 0; i < 48; ++i) {
        frames(1);
        float l = pitch(model, "Rig/LegL"), r = pitch(model, "Rig/LegR");
        // The legs must mirror each other in every sampled frame, within one degree: 25 on the
        // left needs about -25 on the right.
        EXPECT_NEAR(l, -r, 1.0f);
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    EXPECT_LT(lo, -20);
    EXPECT_GT(hi, 20);

    a.setTrigger("attack");
    frames(1);
    EXPECT_EQ(a.currentState(), "Attack");
    // Forty frames are about 0.67 s, which has to cover the rest of the attack, the step through
    // Idle and the return to Walk.
    frames(40);
    EXPECT_EQ(calls.size(), 1u);
    // Only the receiver and handler part is compared. The frame number after the @ depends on the
    // timing in the shipped clip.
    EXPECT_EQ(calls[0].substr(0, 6), "R.hit@");
    EXPECT_EQ(a.currentState(), "Walk");  // back through Idle, speed still set

    a.setTrigger("fall");
    frames(60);
    EXPECT_EQ(a.currentState(), "Fall");
    // The rig lies on the floor: its up axis is now horizontal.
    Vec3 up = model.transform().find("Rig")->localRotation() * Vec3::up();
    // A tolerance of 0.05 on the rotated up vector allows the rig to be about 3 degrees off
    // horizontal.
    EXPECT_NEAR(up.y, 0, 0.05f);
}

// The two states drive different channels, so the switch from Lift to Grow shows both a new
// channel starting and the old ones being released.
TEST_F(PoseTest, TracksPoseChildrenAndUndrivenChannelsReturnToRest) {
    auto c = controllerFrom(R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [
        {"name": "Lift", "clip": {"length": 1, "tracks": [
            {"path": "Rig/Body/ArmR", "property": "rotation", "keys": [[0, 0, 0, 0], [1, -90, 0, 0]]},
            {"path": "Rig", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]}]}},
        {"name": "Grow", "clip": {"length": 1, "tracks": [
            {"path": "Rig/Body/Head", "property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]}]}}],
      "transitions": [{"from": "Lift", "to": "Grow", "conditions": [{"param": "go", "op": "true"}]}]})");
    Object& model = rig();
    Transform* rigT = model.transform().find("Rig");
    Transform* arm = model.transform().find("Rig/Body/ArmR");
    Transform* head = model.transform().find("Rig/Body/Head");
    rigT->setLocalPosition({0, 0.5f, 0});  // the rest pose the animator starts from
    auto& a = animate(model, c);
    frames(2, 0.25f);
    // Half way through the keys y is 2 * 0.5 = 1. It is 1 and not 1.5, so a track replaces the
    // rest position of 0.5 and is not added to it.
    EXPECT_EQ(rigT->localPosition(), Vec3(0, 1, 0));
    EXPECT_NEAR(angleBetween(arm->localRotation(), Quat::euler(-45, 0, 0)), 0, 0.01f);
    EXPECT_EQ(head->localScale(), Vec3(1, 1, 1));

    a.setBool("go", true);
    // The transition is taken within this frame and Grow gets the whole 0.5 s of it: scale 1 + 0.5
    // * (2 - 1) = 1.5. There is no duration, so the released channels are back at rest in the same
    // frame.
    frames(1, 0.5f);
    EXPECT_EQ(a.currentState(), "Grow");
    EXPECT_EQ(head->localScale(), Vec3(1.5f, 1.5f, 1.5f));
    // Channels Grow does not drive go back to where they rested.
    EXPECT_EQ(rigT->localPosition(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(arm->localRotation(), Quat::identity());
}

// Each clip has a single key and so holds one height, 0 for Low and 4 for High. Any value between
// them can come only from the blend.
TEST_F(PoseTest, ATransitionDurationBlendsFromTheOldPose) {
    auto c = controllerFrom(R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "states": [
        {"name": "Low", "clip": {"length": 1, "tracks": [{"path": "Rig", "property": "position", "keys": [[0, 0, 0, 0]]}]}},
        {"name": "High", "clip": {"length": 1, "tracks": [{"path": "Rig", "property": "position", "keys": [[0, 0, 4, 0]]}]}}],
      "transitions": [{"from": "Low", "to": "High", "duration": 0.5,
                       "conditions": [{"param": "go", "op": "trigger"}]}]})");
    Object& model = rig();
    auto& a = animate(model, c);
    frames(1, 0.25f);
    a.setTrigger("go");
    frames(1, 0.25f);
    Transform* rigT = model.transform().find("Rig");
    // One frame of 0.25 s is half of the 0.5 s duration, which gives 0 + 0.5 * (4 - 0) = 2. The
    // next frame completes the blend at 4, and the one after shows that it does not overshoot.
    EXPECT_EQ(rigT->localPosition(), Vec3(0, 2, 0));
    frames(1, 0.25f);
    EXPECT_EQ(rigT->localPosition(), Vec3(0, 4, 0));
    frames(1, 0.25f);
    EXPECT_EQ(rigT->localPosition(), Vec3(0, 4, 0));
}

TEST_F(PoseTest, AMissingChildIsLoggedOnceAndTheRestStillMoves) {
    auto c =
        controllerFrom(R"({"states": [{"name": "S", "clip": {"length": 1, "loop": true, "tracks": [
        {"path": "Tail", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
        {"path": "Rig", "property": "position", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}}]})");
    Object& model = rig("Cat");
    // Capturing begins before the animator is attached, so the message is caught whether it is
    // logged on attaching or on the first frame.
    LogCapture log;
    animate(model, c);
    frames(30, 0.025f);
    EXPECT_TRUE(log.contains("Animator on 'Cat': no child 'Tail' under 'Cat' to animate"));
    EXPECT_EQ(log.lines().size(), 1u);
    // Thirty steps of 0.025 s make 0.75 s, and x follows the time one to one. The tolerance is
    // there because 0.025 has no exact binary form.
    EXPECT_NEAR(model.transform().find("Rig")->localPosition().x, 0.75f, 1e-4f);
}

TEST_F(PoseTest, CopiesOfATemplateAnimateOnTheirOwn) {
    auto proto = world.createDetached("Enemy");
    proto->addChild(world.createDetached("Rig"));
    auto& a = animate(*proto, controllerFrom(R"({"parameters": [{"name": "speed", "type": "float"}],
        "states": [{"name": "S", "clip": {"length": 1, "loop": true, "tracks": [
        {"path": "Rig", "property": "position", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}}]})"));
    // This is the playback rate, a field of the component. The controller also declares a float
    // parameter called "speed", and the two are independent.
    a.speed = 2;
    Object& tpl = world.keepTemplate(std::move(proto));
    Object& one = world.instantiate(tpl);
    // At rate 2 a frame of 0.25 s advances a copy by 0.5 s. The first copy lives through two such
    // frames and reaches 1.0, the second through one and reaches 0.5, so a shared clock would show
    // up at once.
    frames(1, 0.25f);
    Object& two = world.instantiate(tpl);
    frames(1, 0.25f);
    EXPECT_EQ(one.getComponent<Animator>()->speed, 2.0f);
    EXPECT_NEAR(one.transform().find("Rig")->localPosition().x, 0.0f, 1e-5f);  // 1.0 wraps to 0
    EXPECT_NEAR(two.transform().find("Rig")->localPosition().x, 0.5f, 1e-5f);
    // Both copies use one controller, yet a parameter value belongs to the animator it was set on.
    one.getComponent<Animator>()->setFloat("speed", 3);
    EXPECT_EQ(two.getComponent<Animator>()->getFloat("speed"), 0.0f);
}

TEST_F(PoseTest, BadControllersAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message starts with the path of the faulty entry within the JSON, counted from 0. The
    // text for the missing clip stops after the colon, leaving the reason open.
    const Case cases[] = {
        {R"({"states": []})", "/states: a controller needs at least one state"},
        {R"({"parameters": [{"name": "x", "type": "int"}], "states": [{"name": "S"}]})",
         "/parameters/0/type: unknown parameter type 'int'"},
        {R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "float"}], "states": [{"name": "S"}]})",
         "/parameters/1: a second parameter named 'x'"},
        {R"({"states": [{"name": "S"}, {"name": "S"}]})", "/states/1: a second state named 'S'"},
        {R"({"states": [{"name": "any"}]})", "/states/0: 'any' is reserved"},
        {R"({"states": [{"name": "S", "clip": "no/such/clip"}]})",
         "/states/0/clip: clip 'no/such/clip': "},
        {R"({"states": [{"name": "S"}], "defaultState": "T"})", "/defaultState: unknown state 'T'"},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "U", "exitTime": 1}]})",
         "/transitions/0/to: unknown state 'U'"},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]})",
         "/transitions/0: a transition needs conditions or an exitTime"},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S",
            "conditions": [{"param": "speed", "op": "greater", "value": 1}]}]})",
         "/transitions/0/conditions/0/param: unknown parameter 'speed'"},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "S"}],
            "transitions": [{"from": "S", "to": "S", "conditions": [{"param": "b", "op": "greater", "value": 1}]}]})",
         "/transitions/0/conditions/0/op: 'greater' does not suit parameter 'b' (true or false)"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "S"}],
            "transitions": [{"from": "S", "to": "S", "conditions": [{"param": "f", "op": "less"}]}]})",
         "/transitions/0/conditions/0: missing 'value'"},
        {R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "S"}],
            "transitions": [{"from": "S", "to": "S", "conditions": [{"param": "t", "op": "trigger"}], "duration": -1}]})",
         "/transitions/0/duration: duration must not be negative"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(AnimatorController::fromJson("bad", Json::parse(c.json), &world.assets(),
                                                  "bad.json", error))
            << c.json;
        EXPECT_NE(error.find(std::string("bad.json: ") + c.message), std::string::npos)
            << "got: " << error;
    }
}

TEST_F(PoseTest, AssetFilesAndNamesAreCheckedByTheLoaders) {
    std::string error;
    // This name is refused for its form, whereas "missing" below is well formed and fails only
    // when its file is looked up.
    EXPECT_FALSE(world.assets().get<AnimatorController>("../CMakeLists", &error));
    EXPECT_NE(error.find("bad asset name '../CMakeLists'"), std::string::npos) << error;
    EXPECT_FALSE(world.assets().get<AnimationClip>("missing", &error));
    EXPECT_NE(error.find("animations/missing.clip.json: not found"), std::string::npos) << error;
    auto walk = world.assets().get<AnimationClip>("humanoid/walk", &error);
    ASSERT_TRUE(walk) << error;
    EXPECT_TRUE(walk->loop);
    // A controller shares the clip asset it names.
    auto c = world.assets().get<AnimatorController>("humanoid", &error);
    ASSERT_TRUE(c) << error;
    // Holding the clip from the earlier get makes the comparison meaningful: the controller must
    // refer to that clip and not to a second load of it.
    EXPECT_EQ(c->states[c->findState("Walk")].clip, walk);
}

}  // namespace
}  // namespace sl::test
