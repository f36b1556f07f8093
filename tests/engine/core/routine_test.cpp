// Routines: the five waits, ownership and stopping.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/assert_capture.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

/// Owns routines that append to a shared trace, with the frame they ran in.
class Runner : public Component {
public:
    // Must be set before a routine is started, because note() uses it unchecked; the fixture's
    // runner() does this.
    std::vector<std::string>* trace = nullptr;

    void note(const std::string& s) {
        // Gives entries such as "begin@0", so a test checks order and frame together.
        trace->push_back(s + "@" + std::to_string(world().time().frameCount));
    }

    Routine waitSeconds(float s) {
        note("begin");
        co_await WaitSeconds{s};
        note("end");
    }
    // Has no begin entry, so a trace shows only when the wait ended.
    Routine waitReal(float s) {
        co_await WaitRealSeconds{s};
        note("real");
    }
    Routine ticker() {
        for (;;) {
            note("tick");
            co_await NextFrame{};
        }
    }
    Routine physicsThenEnd() {
        co_await WaitPhysicsStep{};
        note("physics");
        co_await WaitEndOfFrame{};
        note("end-of-frame");
    }
    Routine child() {
        note("child-begin");
        co_await NextFrame{};
        note("child-end");
    }
    Routine parent() {
        note("parent-begin");
        // The child runs at once up to its own first wait, and the parent goes on in the same
        // frame in which the child ends.
        co_await child();
        note("parent-end");
    }
    // Stopping does not cut off code that is running: the second note is still made, and the
    // routine ends at the co_await after it.
    Routine selfStopping() {
        note("before");
        stopAllRoutines();
        note("still-runs-until-its-wait");
        co_await NextFrame{};
        note("never");
    }

protected:
    void onLateUpdate() override {
        // Marks are off by default, so that late entries do not mix with the routine entries in
        // the other tests.
        if (trace && lateMarks)
            note("late");
    }

public:
    bool lateMarks = false;
};

class RoutineTest : public WorldFixture {
protected:
    // The component is live when it is returned, so routines can be started on it without running
    // a frame first.
    Runner& runner() {
        Runner& r = world.createObject("R").addComponent<Runner>();
        r.trace = &trace;
        return r;
    }
    std::vector<std::string> trace;
};

using Entries = std::vector<std::string>;

// At 1/60 s a frame, 0.1 s takes six frames: five leave the trace unchanged, and the sixth adds
// "end@6".
TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    Runner& r = runner();
    r.startRoutine(r.waitSeconds(0.1f));
    EXPECT_EQ(trace, (Entries{"begin@0"}));
    frames(5);  // 0.083 s
    EXPECT_EQ(trace.size(), 1u);
    frames(1);  // 0.1 s
    EXPECT_EQ(trace, (Entries{"begin@0", "end@6"}));
}

// Even a wait of zero gives up the current run: begun in frame 1, the routine ends in frame 2.
TEST_F(RoutineTest, ZeroWaitResumesInALaterFrame) {
    Runner& r = runner();
    frames(1);
    r.startRoutine(r.waitSeconds(0));
    EXPECT_EQ(trace, (Entries{"begin@1"}));
    frames(1);
    EXPECT_EQ(trace, (Entries{"begin@1", "end@2"}));
}

// The real wait of 0.05 s ends after three frames although the scale is zero. The scaled one has
// made no progress by frame 10, so it needs three more frames once the scale is 1 and ends in
// frame 13.
TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    Runner& r = runner();
    world.setTimeScale(0);
    r.startRoutine(r.waitSeconds(0.05f));
    r.startRoutine(r.waitReal(0.05f));
    frames(10);
    EXPECT_EQ(trace, (Entries{"begin@0", "real@3"}));
    world.setTimeScale(1);
    frames(3);
    EXPECT_EQ(trace.back(), "end@13");
}

// The late marks place the other two waits: a physics wait resumes before the late step of its
// frame, an end-of-frame wait after it.
TEST_F(RoutineTest, PhysicsStepAndEndOfFrameWaits) {
    Runner& r = runner();
    r.lateMarks = true;
    r.startRoutine(r.physicsThenEnd());
    frames(2);  // the first step falls in frame 2 (0.033 s)
    EXPECT_EQ(trace, (Entries{"late@1", "physics@2", "late@2", "end-of-frame@2"}));
}

// With the scale at zero no physics step falls due, so the routine stays at its first wait and
// notes nothing.
TEST_F(RoutineTest, NoPhysicsStepWhileTimeIsStopped) {
    Runner& r = runner();
    world.setTimeScale(0);
    r.startRoutine(r.physicsThenEnd());
    frames(10);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsASubRoutine) {
    Runner& r = runner();
    r.startRoutine(r.parent());
    EXPECT_EQ(trace, (Entries{"parent-begin@0", "child-begin@0"}));
    frames(1);
    EXPECT_EQ(trace, (Entries{"parent-begin@0", "child-begin@0", "child-end@1", "parent-end@1"}));
    // Neither the parent nor its awaited child is left behind in the scheduler.
    EXPECT_EQ(world.scheduler().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    Runner& r = runner();
    r.startRoutine(r.ticker());
    frames(1);
    r.object().setActive(false);
    frames(3);
    // Activating the object again does not revive the routine: it was stopped for good, so no tick
    // follows frame 1.
    r.object().setActive(true);
    frames(2);
    EXPECT_EQ(trace, (Entries{"tick@0", "tick@1"}));
}

// A routine depends on its object being active, not on its component being enabled.
TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    Runner& r = runner();
    r.startRoutine(r.ticker());
    r.setEnabled(false);
    frames(2);
    EXPECT_EQ(trace, (Entries{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(RoutineTest, StopOneRoutineAndStartingOnAnInactiveObjectIsRefused) {
    Runner& r = runner();
    RoutineId a = r.startRoutine(r.ticker());
    r.startRoutine(r.waitSeconds(1));
    r.stopRoutine(a);
    EXPECT_FALSE(world.scheduler().isRunning(a));
    // The one left is the waiting routine, so stopping by id spared the owner's other routine.
    EXPECT_EQ(world.scheduler().count(), 1u);

    r.object().setActive(false);
    // Made before the refused start, so that it catches the assert message. The start returns 0 in
    // place of an id.
    AssertCapture capture;
    EXPECT_EQ(r.startRoutine(r.ticker()), 0u);
    EXPECT_TRUE(capture.contains("inactive"));
}

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    Runner& r = runner();
    r.startRoutine(r.selfStopping());
    frames(2);
    EXPECT_EQ(trace, (Entries{"before@0", "still-runs-until-its-wait@0"}));
    EXPECT_EQ(world.scheduler().count(), 0u);
}

// Destruction waits for the end of the next frame, so the routine still ticks in frame 1 before it
// ends with its owner.
TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Runner& r = runner();
    r.startRoutine(r.ticker());
    world.destroy(r.object());
    frames(3);
    EXPECT_EQ(trace, (Entries{"tick@0", "tick@1"}));
    EXPECT_EQ(world.scheduler().count(), 0u);
}

}  // namespace
}  // namespace sl::test
