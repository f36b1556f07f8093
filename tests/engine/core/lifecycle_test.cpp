// The component lifecycle and frame order across activation changes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

using Entries = std::vector<std::string>;

/// Runs a hook during its per-frame step (to change the world mid-frame).
class UpdateHook : public Component {
public:
    // Runs on every per-frame step while set, so a hook that should act once has to check for that
    // itself; empty means the step does nothing.
    std::function<void()> onFrame;

protected:
    void onUpdate() override {
        if (onFrame)
            onFrame();
    }
};

/// Runs a hook when it is destroyed (to ask for more destruction then).
class DestroyHook : public Component {
public:
    // Called from onDestroy, that is, while the world is already carrying out queued destruction.
    std::function<void()> then;

protected:
    void onDestroy() override {
        if (then)
            then();
    }
};

class LifecycleTest : public WorldFixture {};

TEST_F(LifecycleTest, FirstFramesRunCreateEnableStartThenStepsInPhaseOrder) {
    auto root = world.createDetached("A");
    recorded(*root, "A");
    world.attachRoot(std::move(root));
    EXPECT_EQ(log.entries, (Entries{"A.create", "A.enable"}));
    log.clear();

    frames(1);  // 1/60 s: no physics step due yet
    EXPECT_EQ(log.entries, (Entries{"A.start", "A.update", "A.late"}));
    log.clear();

    frames(1);  // 2/60 s > 0.02 s: one physics step before the frame steps
    EXPECT_EQ(log.entries, (Entries{"A.physics", "A.update", "A.late"}));
}

// Components of one object go in the order they were added, then its children, then the next root:
// A1, A2, B, C. All creates and enables come from attaching, before any frame runs.
TEST_F(LifecycleTest, PhasesRunInSceneOrderDepthFirst) {
    auto a = world.createDetached("A");
    recorded(*a, "A1");
    recorded(*a, "A2");
    auto b = world.createDetached("B");
    recorded(*b, "B");
    a->addChild(std::move(b));
    auto c = world.createDetached("C");
    recorded(*c, "C");
    world.attachRoot(std::move(a));
    world.attachRoot(std::move(c));
    // Silences the physics, update and late entries but not start, which is what the second half
    // checks.
    for (auto* r : world.findObjectsOfType<Recorder>())
        r->logSteps = false;
    EXPECT_EQ(log.entries, (Entries{"A1.create", "A1.enable", "A2.create", "A2.enable", "B.create",
                                    "B.enable", "C.create", "C.enable"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log.entries, (Entries{"A1.start", "A2.start", "B.start", "C.start"}));
}

TEST_F(LifecycleTest, InactiveObjectsCreateNothingUntilActivated) {
    auto o = world.createDetached("O");
    o->setActive(false);
    Recorder& x = recorded(*o, "X");
    Recorder& y = recorded(*o, "Y");
    x.logSteps = y.logSteps = false;
    // The component's own switch is separate from its object's. When O becomes active, Y is
    // therefore created but not enabled, and gets its enable only from setEnabled.
    y.setEnabled(false);
    Object& obj = world.attachRoot(std::move(o));
    frames(2);
    EXPECT_TRUE(log.entries.empty());

    obj.setActive(true);
    EXPECT_EQ(log.entries, (Entries{"X.create", "X.enable", "Y.create"}));
    log.clear();
    y.setEnabled(true);
    EXPECT_EQ(log.entries, (Entries{"Y.enable"}));
    log.clear();

    // Toggling before the first live frame repeats disable and enable but not create. The pending
    // start is neither lost nor doubled: the next frame runs it once for each component.
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_EQ(log.entries, (Entries{"X.disable", "Y.disable", "X.enable", "Y.enable"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log.entries, (Entries{"X.start", "Y.start"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParentActivity) {
    auto parent = world.createDetached("P");
    parent->setActive(false);
    auto child = world.createDetached("C");
    recorded(*child, "C").logSteps = false;
    // The child's own flag stays true under an inactive parent; activeInHierarchy also takes the
    // parents into account, and that is what holds back its create.
    Object& c = parent->addChild(std::move(child));
    Object& p = world.attachRoot(std::move(parent));
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(log.entries.empty());

    p.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_EQ(log.entries, (Entries{"C.create", "C.enable"}));
    log.clear();
    p.setActive(false);
    EXPECT_EQ(log.entries, (Entries{"C.disable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceLive) {
    auto o = world.createDetached("O");
    Recorder& r = recorded(*o, "R");
    r.setEnabled(false);
    world.attachRoot(std::move(o));
    // Create depends on the object being active, start on the component being enabled too, so
    // three frames leave only the create entry.
    frames(3);
    EXPECT_EQ(log.entries, (Entries{"R.create"}));
    log.clear();
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(log.entries, (Entries{"R.enable", "R.start", "R.update", "R.late"}));
    log.clear();
    r.setEnabled(false);
    r.setEnabled(true);
    // This fifth frame reaches about 0.083 s, past the physics mark at 0.08 s, so R, already
    // started, gets a physics step ahead of its update.
    frames(1);
    // Start never runs twice.
    EXPECT_EQ(log.entries, (Entries{"R.disable", "R.enable", "R.physics", "R.update", "R.late"}));
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameStartsNextFrame) {
    auto late = world.createDetached("Late");
    late->setActive(false);
    recorded(*late, "L");
    Object& lateObj = world.attachRoot(std::move(late));
    auto& hook = world.createObject("Hook").addComponent<UpdateHook>();
    hook.onFrame = [&] {
        // Create and enable run inside setActive itself; only the start waits, because this
        // frame's start phase is over by the time the hooks update. The check keeps later frames
        // from activating L again.
        if (!lateObj.activeSelf())
            lateObj.setActive(true);
    };
    frames(1);  // Hook's first step activates L during the per-frame phase.
    EXPECT_EQ(log.entries, (Entries{"L.create", "L.enable"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log.entries, (Entries{"L.start", "L.update", "L.late"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    auto a = world.createDetached("A");
    recorded(*a, "A");
    auto b = world.createDetached("B");
    recorded(*b, "B");
    Object& aObj = world.attachRoot(std::move(a));
    world.attachRoot(std::move(b));
    frames(1);
    log.clear();

    // The reference empties when A is destroyed, so the hook, which keeps running every frame, can
    // test it and never touches a freed object.
    Ref<Object> ref(&aObj);
    auto& hook = world.createObject("Hook").addComponent<UpdateHook>();
    hook.onFrame = [&] {
        if (ref)
            world.destroy(*ref);
    };
    frames(1);
    // A still takes its late step in the frame its destruction was asked for.
    EXPECT_EQ(log.entries, (Entries{"A.physics", "B.physics", "A.update", "B.update", "A.late",
                                    "B.late", "A.disable", "A.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsScaledTime) {
    Object& o = world.createObject("O");
    Ref<Object> ref(&o);
    world.destroy(o, 0.5f);
    // The delay counts as over once it is reached: after 29 frames of 1/60 s the object is still
    // there, and the thirtieth, at 0.5 s, removes it within that same frame.
    frames(29);  // 0.483 s
    EXPECT_TRUE(ref);
    frames(1);  // 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverCreatedComponentGetsNoDestroyCallback) {
    auto o = world.createDetached("O");
    o->setActive(false);
    recorded(*o, "R");
    Object& obj = world.attachRoot(std::move(o));
    world.destroy(obj);
    frames(1);
    // Disable and destroy callbacks answer an earlier enable and create. R's object was never
    // active, so R had neither and goes silently.
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Object& o = world.createObject("O");
    Recorder& r = o.addComponent<Recorder>();
    r.attach(log, "R");
    r.logSteps = false;
    world.destroy(r);
    EXPECT_EQ(o.getComponent<Recorder>(), &r);  // still there until the frame ends
    // A queued component still lives through the whole frame, so R gets its first start here
    // before it is disabled and destroyed at the end.
    frames(1);
    EXPECT_EQ(log.entries, (Entries{"R.start", "R.disable", "R.destroy"}));
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.find("O"), &o);
}

// Queued destruction at the frame's end: roots, children and components go in
// the order they were asked for, each once however often it was asked, and
// what their destroyed-callbacks ask for goes in the same pass.
TEST_F(LifecycleTest, QueuedDestructionGoesInTheOrderAskedOnceEach) {
    // Indices 0 to 3 stand for A to D. The world owns the objects, so these pointers must not be
    // followed after the frame that destroys them.
    std::vector<Object*> roots;
    for (const char* name : {"A", "B", "C", "D"}) {
        Object& o = world.createObject(name);
        Recorder& r = o.addComponent<Recorder>();
        r.attach(log, name);
        r.logSteps = false;
        roots.push_back(&o);
    }
    Object& child = roots[3]->addChild(world.createDetached("Child"));
    Recorder& cr = child.addComponent<Recorder>();
    cr.attach(log, "Child");
    cr.logSteps = false;
    // Extra sits on D itself, next to D's own recorder, so a single component is queued separately
    // from the object that holds it.
    Recorder& extra = roots[3]->addComponent<Recorder>();
    extra.attach(log, "Extra");
    extra.logSteps = false;
    frames(1);
    log.clear();
    // B's going asks for D's: the same pass takes it, after what was asked before.
    roots[1]->addComponent<DestroyHook>().then = [&] { world.destroy(*roots[3]); };
    // The requests mix roots, a child and a component, out of scene order, so the log can only
    // match if one queue keeps the order of asking across all three kinds.
    world.destroy(*roots[2]);
    world.destroy(child);
    world.destroy(*roots[0]);
    world.destroy(*roots[2]);  // asked twice: goes once
    world.destroy(extra);
    world.destroy(*roots[1]);
    frames(1);
    // Asked as C, Child, A, C, Extra, B: the second C adds nothing, and B's destroy callback
    // appends D behind them. Child and Extra went earlier on their own, so when D goes they are
    // not logged again.
    EXPECT_EQ(log.entries, (Entries{"C.disable", "C.destroy", "Child.disable", "Child.destroy",
                                    "A.disable", "A.destroy", "Extra.disable", "Extra.destroy",
                                    "B.disable", "B.destroy", "D.disable", "D.destroy"}));
    EXPECT_TRUE(world.roots().empty());
}

/// A tiny event list like the game's bus: raise walks the listeners.
struct Bus {
    // Plain pointers that own nothing and are not cleared when a component dies, so a listener has
    // to outlive every raise that may reach it.
    std::vector<Component*> listeners;
    std::function<void(Component&)> handler;
    void raise() {
        // Walking a copy lets a handler change the list without upsetting the loop. The copy does
        // not keep listeners alive; that rests on the world putting destruction off until the end
        // of the frame.
        std::vector<Component*> copy = listeners;
        for (Component* c : copy)
            handler(*c);
    }
};

TEST_F(LifecycleTest, DestructionAskedDuringARaiseNeverFreesALaterListener) {
    Object& a = world.createObject("A");
    Object& b = world.createObject("B");
    auto& ra = a.addComponent<Recorder>();
    auto& rb = b.addComponent<Recorder>();
    Bus bus;
    bus.listeners = {&ra, &rb};
    std::vector<std::string> heard;
    // The name is read from the component on each call, so the second call would read freed memory
    // if destroying B took effect at once.
    bus.handler = [&](Component& c) {
        heard.push_back(c.name());
        if (&c == &ra)
            world.destroy(b);  // the second listener must still be whole
    };
    bus.raise();
    EXPECT_EQ(heard, (Entries{"A", "B"}));
    // After the raise B is only marked; the next frame's end is what removes it.
    EXPECT_TRUE(b.destroyQueued());
    frames(1);
    EXPECT_EQ(world.find("B"), nullptr);
}

TEST_F(LifecycleTest, AChildIsBeingDestroyedOnceAnyParentIsAskedToGo) {
    Object& root = world.createObject("Root");
    Object& middle = root.addChild(world.createDetached("Middle"));
    Object& leaf = middle.addChild(world.createDetached("Leaf"));
    Object& other = world.createObject("Other");
    EXPECT_FALSE(leaf.beingDestroyed());
    // No frame runs after this, so all four objects still exist for the checks. The mark passes
    // down but not up: Leaf counts as going because its parent is queued, though it is not queued
    // itself, and Root is untouched.
    world.destroy(middle);
    EXPECT_FALSE(root.beingDestroyed()) << "a parent stays while a child goes";
    EXPECT_TRUE(middle.beingDestroyed());
    EXPECT_TRUE(leaf.beingDestroyed()) << "the child goes with its parent";
    EXPECT_FALSE(leaf.destroyQueued()) << "only the asked object is queued itself";
    EXPECT_FALSE(other.beingDestroyed());
}

}  // namespace
}  // namespace sl::test
