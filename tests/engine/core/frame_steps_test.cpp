// Which components the frame steps: the world keeps lists of the components
// that can take each step instead of walking them all, and those lists must
// never change who is called or in what order, whatever switches on, off or
// starts during a phase.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

using Entries = std::vector<std::string>;

// Frames this short take no physics step for a while, so logs hold only the
// frame's own steps.
constexpr float kShort = 0.001f;

/// Runs a hook in its start step or its per-frame step.
class Hook : public Component {
public:
    std::function<void()> atStart;
    std::function<void()> atUpdate;

protected:
    void onStart() override {
        if (atStart)
            atStart();
    }
    void onUpdate() override {
        if (atUpdate)
            atUpdate();
    }
};

/// Leaves every step empty.
class Idle : public Component {};

class FrameStepsTest : public WorldFixture {
protected:
    // A root holding a recorder labelled `label`, switched off when `active`
    // is false.
    Object& node(const std::string& label, bool active = true) {
        auto o = world.createDetached(label);
        o->setActive(active);
        recorded(*o, label);
        return world.attachRoot(std::move(o));
    }
};

TEST_F(FrameStepsTest, AStartStepSwitchingOnALaterComponentStartsItInTheSamePhase) {
    Object& early = node("E", false);
    Hook& hook = world.createObject("Hook").addComponent<Hook>();
    Object& late = node("L", false);
    hook.atStart = [&] {
        late.setActive(true);
        early.setActive(true);
    };
    frames(1, kShort);
    // L comes after the hook in scene order and starts in this phase; E came
    // before it, so its start waits for the next frame, as do its steps.
    EXPECT_EQ(log.entries, (Entries{"L.create", "L.enable", "E.create", "E.enable", "L.start",
                                    "L.update", "L.late"}));
    log.clear();
    frames(1, kShort);
    EXPECT_EQ(log.entries, (Entries{"E.start", "E.update", "L.update", "E.late", "L.late"}));
}

TEST_F(FrameStepsTest, ComponentsSwitchedOnLaterStepInSceneOrderWithTheRest) {
    node("A");
    world.createObject("Idle").addComponent<Idle>();
    Object& b = node("B", false);
    node("C");
    frames(3, kShort);
    log.clear();
    b.setActive(true);
    frames(1, kShort);
    EXPECT_EQ(log.entries, (Entries{"B.create", "B.enable", "B.start", "A.update", "B.update",
                                    "C.update", "A.late", "B.late", "C.late"}));
    // Off and on again: no second start, same place in the order.
    b.setActive(false);
    b.setActive(true);
    log.clear();
    frames(1, kShort);
    EXPECT_EQ(log.entries,
              (Entries{"A.update", "B.update", "C.update", "A.late", "B.late", "C.late"}));
}

TEST_F(FrameStepsTest, AComponentSwitchedBackOnDuringAStepTakesThatStepWhenLaterInOrder) {
    Hook& hook = world.createObject("Hook").addComponent<Hook>();
    Object& r = node("R");
    Object& q = node("Q");
    frames(2, kShort);
    r.setActive(false);
    q.setActive(false);
    hook.atUpdate = [&] {
        r.setActive(true);
        hook.atUpdate = nullptr;
    };
    log.clear();
    frames(1, kShort);
    // R had started before; the hook runs first, so R's update follows in
    // the same phase. Q stays off.
    EXPECT_EQ(log.entries, (Entries{"R.enable", "R.update", "R.late"}));
}

TEST_F(FrameStepsTest, ComponentsAddedToARunningWorldJoinTheNextFrame) {
    node("A");
    frames(2, kShort);
    Hook& hook = world.createObject("Hook").addComponent<Hook>();
    hook.atUpdate = [&] {
        // Added during the per-frame phase: started and stepped next frame.
        node("N");
        hook.atUpdate = nullptr;
    };
    log.clear();
    frames(1, kShort);
    EXPECT_EQ(log.entries, (Entries{"A.update", "N.create", "N.enable", "A.late"}));
    log.clear();
    frames(1, kShort);
    EXPECT_EQ(log.entries, (Entries{"N.start", "A.update", "N.update", "A.late", "N.late"}));
}

}  // namespace
}  // namespace sl::test
