// The animator in the frame loop: handler events, transitions and their
// parameters, playback rate, the enable switch and the pose it writes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/anim/anim_fixture.h"

namespace sl::test {
namespace {

// One looping state whose clip calls "hit" at 0.5 of a 1 s pass.
constexpr const char* kLoopHit = R"({
  "states": [{"name": "Loop", "clip": {"length": 1, "loop": true,
              "events": [{"time": 0.5, "handler": "hit"}]}}]})";

class AnimatorTest : public AnimFixture {};

TEST_F(AnimatorTest, HandlerEventFiresOncePerPassAtItsTime) {
    Object& o = world.createObject("A");
    receiver(o);
    auto& a = animate(o, controllerFrom(kLoopHit));
    // Frames of 0.25 s: the state time crosses 0.5 in frames 3, 7 and 11.
    frames(12, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.hit@3", "R.hit@7", "R.hit@11"}));
    EXPECT_DOUBLE_EQ(a.stateTime(), 3.0);
}

TEST_F(AnimatorTest, ALongFrameFiresEachPassItSpansOnceAndNeverAgain) {
    Object& o = world.createObject("A");
    receiver(o);
    animate(o, controllerFrom(kLoopHit));
    // The world caps nothing for per-frame steps: 2.6 s in one frame spans
    // the event in three passes.
    frames(1, 2.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.hit@1", "R.hit@1", "R.hit@1"}));
    calls.clear();
    frames(3, 0.25f);  // 2.6 -> 3.35: the next pass's event is at 3.5
    EXPECT_TRUE(calls.empty());
    frames(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.hit@5"}));
}

TEST_F(AnimatorTest, EventsAtTheWrapFireOncePerPass) {
    Object& o = world.createObject("A");
    receiver(o);
    animate(o, controllerFrom(R"({"states": [{"name": "S", "clip": {"length": 1, "loop": true,
        "events": [{"time": 0, "handler": "step", "arg": 0}, {"time": 1, "handler": "step", "arg": 1}]}}]})"));
    frames(8, 0.25f);
    // Each pass: its start on entering it, its end on leaving it.
    EXPECT_EQ(calls, (std::vector<std::string>{"R.step(0)@1", "R.step(1)@5", "R.step(0)@5"}));
}

TEST_F(AnimatorTest, EventsReachEveryComponentThatDeclaresTheHandler) {
    Object& o = world.createObject("A");
    receiver(o, "first");
    auto& other = o.addComponent<OtherReceiver>();
    receiver(o, "second");
    animate(o, controllerFrom(kLoopHit));
    frames(3, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.hit@3", "second.hit@3"}));
    EXPECT_EQ(other.hits, 1);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsLoggedNotFatal) {
    Object& o = world.createObject("Lonely");
    auto& a = animate(o, controllerFrom(kLoopHit));
    LogCapture log;
    frames(8, 0.25f);
    EXPECT_TRUE(
        log.contains("Animator on 'Lonely': event 'hit' of clip 'test/Loop' has no receiver"));
    EXPECT_EQ(log.lines().size(), 1u);  // once, not every pass
    EXPECT_DOUBLE_EQ(a.stateTime(), 2.0);
}

TEST_F(AnimatorTest, ABadHandlerArgumentIsLogged) {
    Object& o = world.createObject("A");
    receiver(o);
    animate(o, controllerFrom(R"({"states": [{"name": "S", "clip": {"length": 1,
        "events": [{"time": 0, "handler": "step", "arg": "many"}]}}]})"));
    LogCapture log;
    frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.contains("event 'step' of clip 'test/S' on Receiver: expected a number"));
}

TEST_F(AnimatorTest, AHandlerThatSwitchesTheObjectOffEndsTheFramesEvents) {
    Object& o = world.createObject("A");
    receiver(o).deactivateOnHit = true;
    animate(o, controllerFrom(kLoopHit));
    frames(1, 2.6f);  // three passes, but the first hit deactivates the object
    EXPECT_EQ(calls, (std::vector<std::string>{"R.hit@1"}));
}

// Idle -> Attack on the trigger, back to Idle at the clip's end.
constexpr const char* kAttack = R"({
  "parameters": [{"name": "attack", "type": "trigger"}, {"name": "angry", "type": "trigger"}],
  "states": [{"name": "Idle"},
             {"name": "Attack", "clip": {"length": 0.5, "events": [{"time": 0.25, "handler": "hit"}]}},
             {"name": "Spare"}],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": [{"param": "attack", "op": "trigger"}]},
    {"from": "Idle", "to": "Spare", "conditions": [{"param": "attack", "op": "trigger"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "Spare", "to": "Idle", "conditions": [{"param": "angry", "op": "trigger"}]}]})";

TEST_F(AnimatorTest, ATriggerIsConsumedByTheOneTransitionItFires) {
    Object& o = world.createObject("A");
    receiver(o);
    auto& a = animate(o, controllerFrom(kAttack));
    frames(1);
    a.setTrigger("attack");
    a.setTrigger("attack");  // setting twice is still one trigger
    frames(1);
    EXPECT_EQ(a.currentState(), "Attack");  // the first matching transition, not Spare
    EXPECT_FALSE(a.isTriggerSet("attack"));
    frames(60);  // the attack ends and Idle does not start another
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsUntilATransitionTakesIt) {
    Object& o = world.createObject("A");
    receiver(o);
    auto& a = animate(o, controllerFrom(kAttack));
    a.setTrigger("attack");
    frames(1);
    ASSERT_EQ(a.currentState(), "Attack");
    // "angry" leads nowhere from Attack or Idle; it stays set.
    a.setTrigger("angry");
    a.setTrigger("attack");  // set during the attack: taken once Idle is back
    frames(30);              // frame 31 returns to Idle, frame 32 attacks again
    EXPECT_EQ(a.currentState(), "Idle");
    frames(1);
    EXPECT_EQ(a.currentState(), "Attack");
    EXPECT_LT(a.stateTime(), 0.05);
    frames(20);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(a.isTriggerSet("angry"));
    a.resetTrigger("angry");
    EXPECT_FALSE(a.isTriggerSet("angry"));
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    auto c = controllerFrom(R"({
      "parameters": [{"name": "speed", "type": "float", "default": 0},
                     {"name": "Isopen", "type": "bool"}],
      "states": [{"name": "Closed"}, {"name": "Open"}, {"name": "Walk"}],
      "transitions": [
        {"from": "Closed", "to": "Open", "conditions": [{"param": "Isopen", "op": "true"}]},
        {"from": "Open", "to": "Closed", "conditions": [{"param": "Isopen", "op": "false"}]},
        {"from": "Closed", "to": "Walk", "conditions": [{"param": "speed", "op": "greater", "value": 0.5}]},
        {"from": "Walk", "to": "Closed", "conditions": [{"param": "speed", "op": "less", "value": 0.1}]}]})");
    Object& o = world.createObject("Door");
    auto& a = animate(o, c);
    struct Step {
        bool open;
        float speed;
        const char* state;
    };
    const Step steps[] = {
        {false, 0, "Closed"},    {true, 0, "Open"},
        {true, 0.9f, "Open"},    {false, 0.9f, "Closed"},
        {false, 0.9f, "Walk"},   {false, 0.5f, "Walk"},
        {false, 0.1f, "Walk"},   {false, 0.05f, "Closed"},
        {false, 0.5f, "Closed"},  // greater, not greater-or-equal
    };
    for (const auto& s : steps) {
        a.setBool("Isopen", s.open);
        a.setFloat("speed", s.speed);
        frames(1);
        EXPECT_EQ(a.currentState(), s.state) << "Isopen " << s.open << " speed " << s.speed;
    }
    EXPECT_TRUE(a.getBool("Isopen") == false && a.getFloat("speed") == 0.5f);
}

TEST_F(AnimatorTest, ExitTimeAndAnyStateTransitions) {
    auto c = controllerFrom(R"({
      "parameters": [{"name": "die", "type": "trigger"}],
      "states": [{"name": "A", "clip": {"length": 1}}, {"name": "B"}, {"name": "Dead"}],
      "transitions": [
        {"from": "any", "to": "Dead", "conditions": [{"param": "die", "op": "trigger"}]},
        {"from": "A", "to": "B", "exitTime": 0.5}]})");
    Object& o = world.createObject("A");
    auto& a = animate(o, c);
    frames(2, 0.25f);
    EXPECT_EQ(a.currentState(), "A");  // normalised time 0.5 is reached at the end of frame 2
    frames(1, 0.25f);
    EXPECT_EQ(a.currentState(), "B");
    a.setTrigger("die");
    frames(1);
    EXPECT_EQ(a.currentState(), "Dead");
    a.setTrigger("die");  // "any" does not restart the state it leads to
    frames(1);
    EXPECT_EQ(a.currentState(), "Dead");
    EXPECT_GT(a.stateTime(), 1.5 / 60);
    EXPECT_TRUE(a.isTriggerSet("die"));
}

TEST_F(AnimatorTest, PlaybackRateScalesStateTimeAndEvents) {
    auto c =
        controllerFrom(R"({"states": [{"name": "S", "speed": 2, "clip": {"length": 1, "loop": true,
        "events": [{"time": 0.5, "handler": "hit"}]}}]})");
    Object& o = world.createObject("A");
    receiver(o);
    auto& a = animate(o, c);
    a.speed = 0.5f;  // with the state's 2: real time
    frames(4, 0.25f);
    EXPECT_DOUBLE_EQ(a.stateTime(), 1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.hit@3"}));
    a.speed = 2;
    frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(a.stateTime(), 2.0);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 2.0f);
    a.speed = -1;  // counts as stopped
    frames(4, 0.25f);
    EXPECT_DOUBLE_EQ(a.stateTime(), 2.0);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AnimatorTest, DisabledOrPausedAnimatorDoesNotAdvanceAndKeepsItsState) {
    Object& o = rig();
    receiver(o);
    auto& a = animate(o, world.assets().get<AnimatorController>("humanoid"), "humanoid");
    a.setFloat("speed", 0.2f);
    frames(10);
    ASSERT_EQ(a.currentState(), "Walk");
    double t = a.stateTime();
    Transform* leg = o.transform().find("Rig/LegL");
    Quat pose = leg->localRotation();

    a.setEnabled(false);
    a.setFloat("speed", 0);
    frames(30);
    EXPECT_DOUBLE_EQ(a.stateTime(), t);
    EXPECT_EQ(leg->localRotation(), pose);

    // At time scale 0 an enabled animator is frozen too: no time, no transitions.
    world.setTimeScale(0);
    a.setEnabled(true);
    frames(30);
    EXPECT_DOUBLE_EQ(a.stateTime(), t);
    EXPECT_EQ(a.currentState(), "Walk");

    world.setTimeScale(1);
    frames(1);
    EXPECT_EQ(a.currentState(), "Idle");  // the parameter set while off is seen now
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOnceAndIgnored) {
    Object& o = world.createObject("A");
    auto& a = animate(o, controllerFrom(kAttack));
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        a.setFloat("sped", 1);
    a.setBool("attack", true);
    EXPECT_FALSE(a.getBool("attack"));
    EXPECT_EQ(a.getFloat("nothing"), 0.0f);
    EXPECT_FALSE(a.isTriggerSet("attack"));
    EXPECT_TRUE(log.contains("Animator on 'A': no parameter 'sped'"));
    EXPECT_TRUE(log.contains("parameter 'attack' is a trigger, not a bool"));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(AnimatorTest, WithoutControllerNothingHappens) {
    Object& o = world.createObject("A");
    auto& a = o.addComponent<Animator>();
    LogCapture log;
    a.setTrigger("attack");
    frames(3);
    EXPECT_EQ(a.currentState(), "");
    EXPECT_FALSE(a.play("Idle"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndControllerChangesRestart) {
    Object& o = world.createObject("A");
    auto& a = animate(o, controllerFrom(kAttack));
    EXPECT_TRUE(a.play("Spare"));
    EXPECT_EQ(a.currentState(), "Spare");
    LogCapture log;
    EXPECT_FALSE(a.play("Nowhere"));
    EXPECT_TRUE(log.contains("no state 'Nowhere'"));
    a.controller = {controllerFrom(kLoopHit), "loop"};
    EXPECT_EQ(a.currentState(), "Loop");
}

}  // namespace
}  // namespace sl::test
