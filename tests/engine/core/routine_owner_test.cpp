// Routines by owner: stopping one component's routines leaves every other
// routine running in its order, also when routines stop, start or destroy
// owners while the scheduler is resuming them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

using Entries = std::vector<std::string>;

/// `prefix` followed by the number (kept out of operator+ on a literal, which
/// gcc 12 misreads as an overlapping copy).
std::string numbered(std::string prefix, int64_t n) {
    prefix += std::to_string(n);
    return prefix;
}

/// Runs a function when the routine frame holding it is destroyed (the
/// routine stopped or ended).
struct OnUnwind {
    std::function<void()> f;
    ~OnUnwind() {
        if (f)
            f();
    }
};

/// Owns routines that note their label in a shared trace each frame.
class Owner : public Component {
public:
    Entries* trace = nullptr;
    std::function<void()> whenDisabled;

    void note(const std::string& s) {
        trace->push_back(s + "@" + std::to_string(world().time().frameCount));
    }
    Routine tick(std::string label) {
        for (;;) {
            note(label);
            co_await NextFrame{};
        }
    }
    /// Notes its label, then from frame `at` on does `act` once and notes again.
    Routine actAt(std::string label, int64_t at, std::function<void()> act) {
        for (;;) {
            note(label);
            if (world().time().frameCount == at) {
                act();
                note(label + "-after");
            }
            co_await NextFrame{};
        }
    }
    Routine guarded(std::string label, std::function<void()> onUnwind) {
        OnUnwind guard{std::move(onUnwind)};
        for (;;) {
            note(label);
            co_await NextFrame{};
        }
    }

protected:
    void onDisable() override {
        if (whenDisabled)
            whenDisabled();
    }
};

class RoutineOwnerTest : public WorldFixture {
protected:
    Owner& owner(const std::string& name) {
        Owner& o = world.createObject(name).addComponent<Owner>();
        o.trace = &trace;
        return o;
    }
    /// The entries of one frame, in the order they were noted.
    Entries frameOf(int64_t frame) const {
        Entries out;
        const std::string suffix = numbered("@", frame);
        for (const auto& e : trace) {
            if (e.size() > suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e.substr(0, e.size() - suffix.size()));
        }
        return out;
    }
    Entries trace;
};

TEST_F(RoutineOwnerTest, StoppingOneOwnerAmongManyKeepsTheOthersInStartOrder) {
    // Routines started in turn over five owners: stopping any one owner's
    // routines must leave the rest resuming in the order they were started.
    for (int stopped = 0; stopped < 5; ++stopped) {
        SCOPED_TRACE(numbered("stopped owner ", stopped));
        std::vector<Owner*> owners;
        for (int i = 0; i < 5; ++i)
            owners.push_back(&owner(numbered("O", stopped) + std::to_string(i)));
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 5; ++i)
                owners[i]->startRoutine(owners[i]->tick(std::to_string(i) + char('a' + round)));
        }
        owners[stopped]->stopAllRoutines();
        EXPECT_EQ(world.scheduler().count(), 12u);
        trace.clear();
        frames(1);
        Entries expected;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 5; ++i) {
                if (i != stopped)
                    expected.push_back(std::to_string(i) + char('a' + round));
            }
        }
        EXPECT_EQ(frameOf(world.time().frameCount), expected);
        // Started again, the stopped owner's routine comes after the others.
        owners[stopped]->startRoutine(owners[stopped]->tick("again"));
        trace.clear();
        frames(1);
        expected.push_back("again");
        EXPECT_EQ(frameOf(world.time().frameCount), expected);
        for (Owner* o : owners)
            o->stopAllRoutines();
        EXPECT_EQ(world.scheduler().count(), 0u);
    }
}

TEST_F(RoutineOwnerTest, StoppingOneRoutineByIdThenTheOwnerStopsExactlyTheRest) {
    // The first, a middle and the last of an owner's routines stopped alone;
    // a later stop of the owner still finds every other one, and no other
    // owner's routine.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(numbered("routine ", k));
        Owner& a = owner(numbered("A", k));
        Owner& b = owner(numbered("B", k));
        std::vector<RoutineId> ids;
        for (int i = 0; i < 4; ++i) {
            ids.push_back(a.startRoutine(a.tick(numbered("a", i))));
            b.startRoutine(b.tick(numbered("b", i)));
        }
        a.stopRoutine(ids[k]);
        EXPECT_FALSE(world.scheduler().isRunning(ids[k]));
        EXPECT_EQ(world.scheduler().count(), 7u);
        trace.clear();
        frames(1);
        Entries expected;
        for (int i = 0; i < 4; ++i) {
            if (i != k)
                expected.push_back(numbered("a", i));
            expected.push_back(numbered("b", i));
        }
        EXPECT_EQ(frameOf(world.time().frameCount), expected);

        a.stopRoutine(ids[k]);  // a second stop of the same routine changes nothing
        RoutineId late = a.startRoutine(a.tick("late"));
        a.stopAllRoutines();
        EXPECT_FALSE(world.scheduler().isRunning(late));
        for (RoutineId id : ids)
            EXPECT_FALSE(world.scheduler().isRunning(id));
        EXPECT_EQ(world.scheduler().count(), 4u);
        trace.clear();
        frames(1);
        EXPECT_EQ(frameOf(world.time().frameCount), (Entries{"b0", "b1", "b2", "b3"}));
        b.stopAllRoutines();
    }
}

TEST_F(RoutineOwnerTest, ARoutineStoppingOwnersDuringThePass) {
    // In frame 1 the routine "x" of owner A stops the routines of `target`:
    // those earlier in the pass have run this frame, later ones do not, and
    // from the next frame only the other owners' routines run.
    struct Case {
        const char* name;
        bool ownOwner;
        Entries frame1;
        Entries frame2;
    };
    const std::vector<Case> cases = {
        {"its own owner", true, {"a0", "b0", "x", "x-after", "b1"}, {"b0", "b1"}},
        {"another owner", false, {"a0", "b0", "x", "x-after", "a1"}, {"a0", "x", "a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner& a = owner(std::string("A") + c.name);
        Owner& b = owner(std::string("B") + c.name);
        Owner& target = c.ownOwner ? a : b;
        const int64_t at = world.time().frameCount + 1;
        a.startRoutine(a.tick("a0"));
        b.startRoutine(b.tick("b0"));
        a.startRoutine(a.actAt("x", at, [&target] { target.stopAllRoutines(); }));
        b.startRoutine(b.tick("b1"));
        a.startRoutine(a.tick("a1"));
        frames(1);
        EXPECT_EQ(frameOf(at), c.frame1);
        frames(1);
        EXPECT_EQ(frameOf(at + 1), c.frame2);
        EXPECT_EQ(world.scheduler().count(), c.frame2.size());
        a.stopAllRoutines();
        b.stopAllRoutines();
        trace.clear();
    }
}

/// Scene 0: three roots, each with an owner of two routines; scene 1: one
/// root with one.
class TickerScenes : public SceneSource {
public:
    Entries* trace = nullptr;
    int sceneCount() const override { return 2; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string& /*error*/) override {
        const int count = index == 0 ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            auto o = world.createDetached(numbered("S", index) + std::to_string(i));
            o->addComponent<Owner>().trace = trace;
            roots.push_back(std::move(o));
        }
        return true;
    }
};

class RoutineSceneTest : public RoutineOwnerTest {
protected:
    RoutineSceneTest() {
        scenes.trace = &trace;
        world.setSceneSource(&scenes);
        EXPECT_TRUE(world.loadSceneNow(0));
    }
    Owner& sceneOwner(int i) {
        return *world.roots()[static_cast<size_t>(i)]->getComponent<Owner>();
    }
    TickerScenes scenes;
};

TEST_F(RoutineSceneTest, ARoutineUnloadingTheSceneMidPassFreesItsOwners) {
    // A kept object's routine loads the next scene in the middle of the pass:
    // the old scene's owners are destroyed at once, their routines later in
    // the pass never run again, and the new scene's routines join the order.
    Owner& keeper = owner("Keeper");
    world.keepOnLoad(keeper.object());
    Owner& s0 = sceneOwner(0);
    Owner& s1 = sceneOwner(1);
    Owner& s2 = sceneOwner(2);
    s0.startRoutine(s0.tick("s0"));
    s1.startRoutine(s1.tick("s1a"));
    keeper.startRoutine(keeper.actAt("load", 1, [this] {
        ASSERT_TRUE(world.loadSceneNow(1));
        Owner& fresh = sceneOwner(1);  // after the keeper
        fresh.startRoutine(fresh.tick("new"));
    }));
    s1.startRoutine(s1.tick("s1b"));
    s2.startRoutine(s2.tick("s2"));
    keeper.startRoutine(keeper.tick("k"));
    frames(2);
    EXPECT_EQ(frameOf(0), (Entries{"s0", "s1a", "load", "s1b", "s2", "k"}));
    EXPECT_EQ(frameOf(1), (Entries{"s0", "s1a", "load", "new", "load-after", "k"}));
    EXPECT_EQ(frameOf(2), (Entries{"load", "k", "new"}));
    EXPECT_EQ(world.scheduler().count(), 3u);
}

TEST_F(RoutineSceneTest, ARoutineWhoseOwnerIsDestroyedWhileItRunsEndsAtItsWait) {
    // The routine unloads its own owner's scene: its owner is gone while its
    // code still runs, so it ends at its next wait and touches nothing after.
    Owner& s0 = sceneOwner(0);
    Owner& s2 = sceneOwner(2);
    s0.startRoutine(s0.tick("s0"));
    s2.startRoutine([](World& world, Entries& trace) -> Routine {
        co_await NextFrame{};
        trace.push_back("unload");
        if (!world.loadSceneNow(1))
            trace.push_back("load failed");
        trace.push_back("after");
        co_await NextFrame{};
        trace.push_back("never");
    }(world, trace));
    s2.startRoutine(s2.tick("s2"));
    trace.clear();
    frames(3);
    EXPECT_EQ(trace, (Entries{"s0@1", "unload", "after"}));
    EXPECT_EQ(world.scheduler().count(), 0u);
}

TEST_F(RoutineOwnerTest, RoutinesStartedDuringAStop) {
    Owner& a = owner("A");
    Owner& b = owner("B");

    // A stopped routine's frame, unwinding, starts one on its own owner and
    // one on another: the stop that was underway leaves both running.
    a.startRoutine(a.tick("a0"));
    a.startRoutine(a.guarded("g", [&a, &b] {
        a.startRoutine(a.tick("a-new"));
        b.startRoutine(b.tick("b-new"));
    }));
    a.startRoutine(a.tick("a1"));
    a.stopAllRoutines();
    EXPECT_EQ(world.scheduler().count(), 2u);
    trace.clear();
    frames(1);
    EXPECT_EQ(frameOf(world.time().frameCount), (Entries{"a-new", "b-new"}));
    a.stopAllRoutines();
    b.stopAllRoutines();

    // Destroying a component stops its routines before its disabled callback
    // and again after its destroyed one: a routine started in between runs up
    // to its first wait and no further.
    a.startRoutine(a.tick("before"));
    a.whenDisabled = [&a] { a.startRoutine(a.tick("from-disable")); };
    world.destroy(a);
    trace.clear();
    frames(2);
    EXPECT_EQ(trace, (Entries{numbered("before@", world.time().frameCount - 1),
                              numbered("from-disable@", world.time().frameCount - 1)}));
    EXPECT_EQ(world.scheduler().count(), 0u);
}

TEST_F(RoutineOwnerTest, AnUnwindingFrameStoppingRoutinesAgain) {
    // A stopped routine's frame, unwinding, stops its own owner's routines
    // (itself among them) and another owner's: each frame is destroyed once,
    // however the first stop came.
    struct Case {
        const char* name;
        std::function<void(Owner&, RoutineId)> stop;
    };
    const std::vector<Case> cases = {
        {"by id", [](Owner& o, RoutineId id) { o.stopRoutine(id); }},
        {"by owner", [](Owner& o, RoutineId) { o.stopAllRoutines(); }},
        {"by deactivation", [](Owner& o, RoutineId) { o.object().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner& a = owner(std::string("A ") + c.name);
        Owner& b = owner(std::string("B ") + c.name);
        Owner& other = owner(std::string("C ") + c.name);
        a.startRoutine(a.tick("a0"));
        RoutineId g = a.startRoutine(a.guarded("g", [&a, &b] {
            a.stopAllRoutines();
            b.stopAllRoutines();
        }));
        a.startRoutine(a.tick("a1"));
        b.startRoutine(b.tick("b"));
        other.startRoutine(other.tick("c"));
        c.stop(a, g);
        EXPECT_FALSE(world.scheduler().isRunning(g));
        EXPECT_EQ(world.scheduler().count(), 1u);
        trace.clear();
        frames(1);
        EXPECT_EQ(frameOf(world.time().frameCount), (Entries{"c"}));
        other.stopAllRoutines();
    }
}

}  // namespace
}  // namespace sl::test
