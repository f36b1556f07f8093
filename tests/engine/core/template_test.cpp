// Copying templates and live objects: fields through the registry, inner
// references remapped to the copy, outer ones kept.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

// A described record held in a vector: copying has to go into each element, since the Ref inside
// it may need remapping just like a direct field.
struct Waypoint {
    Ref<Transform> point;
    float wait = 0;
    static void describe(RecordBuilder<Waypoint>& b) {
        b.field("point", &Waypoint::point).field("wait", &Waypoint::wait);
    }
};

class Linker : public Component {
public:
    int count = 0;
    Ref<Object> inner;
    Ref<Object> outer;
    Ref<Linker> peer;
    std::vector<Waypoint> route;
    int privateState = 0;  // not an editor field: copies start from the default

    static void describe(TypeBuilder<Linker>& t) {
        t.field("count", &Linker::count)
            .field("inner", &Linker::inner)
            .field("outer", &Linker::outer)
            .field("peer", &Linker::peer)
            .field("route", &Linker::route);
    }

protected:
    // Takes a snapshot of count at the moment the callback runs, so a test can tell whether the
    // fields were filled in before or after it.
    void onCreate() override { createdWithCount = count; }

public:
    // Stays -1 until onCreate runs. The tests only give count the values 3 and 7, so -1 can only
    // mean that the callback has not happened yet.
    int createdWithCount = -1;
};

class Clash : public Component {
public:
    int type = 0;
    static void describe(TypeBuilder<Clash>& t) { t.field("type", &Clash::type); }
};

// The field name "type" is refused at registration with a logic_error, and the failed add leaves
// no half-registered entry behind for find to return.
TEST(ComponentRegistryTest, AFieldNamedLikeAnEntryKeyIsRefused) {
    ComponentRegistry registry;
    EXPECT_THROW(registry.add<Clash>("Clash"), std::logic_error);
    EXPECT_EQ(registry.find("Clash"), nullptr);
}

class TemplateTest : public WorldFixture {
protected:
    TemplateTest() { registry.add<Linker>("Linker"); }
};

TEST_F(TemplateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    Object& outside = world.createObject("Outside");
    auto proto = world.createDetached("Enemy");
    auto child = world.createDetached("Eyes");
    Object& eyes = proto->addChild(std::move(child));
    auto& link = proto->addComponent<Linker>();
    auto& eyesLink = eyes.addComponent<Linker>();
    link.count = 7;
    // Three kinds of inner reference (object, component and, in the route, transform) are set next
    // to outer ones, so each kind is checked for remapping. The route mixes both in one vector:
    // element 0 must point into the copy, element 1 must still point at Outside.
    link.inner = &eyes;
    link.outer = &outside;
    link.peer = &eyesLink;
    link.route = {{&eyes.transform(), 1.5f}, {&outside.transform(), 2}};
    link.privateState = 99;
    Object& tpl = world.keepTemplate(std::move(proto));
    EXPECT_FALSE(tpl.activeInHierarchy());
    EXPECT_EQ(link.createdWithCount, -1);  // templates never run callbacks

    Object& copy = world.instantiate(tpl, Vec3{1, 2, 3}, Quat::identity());
    auto* c = copy.getComponent<Linker>();
    ASSERT_NE(c, nullptr);
    // Stays null when the copy has no such child, so the assertion below stops the test before
    // anything dereferences it.
    Object* copyEyes =
        copy.transform().find("Eyes") ? &copy.transform().find("Eyes")->object() : nullptr;
    ASSERT_NE(copyEyes, nullptr);
    EXPECT_EQ(c->count, 7);
    EXPECT_EQ(c->createdWithCount, 7);  // fields are in place before its created step
    EXPECT_EQ(c->inner.get(), copyEyes);
    EXPECT_EQ(c->outer.get(), &outside);
    EXPECT_EQ(c->peer.get(), copyEyes->getComponent<Linker>());
    ASSERT_EQ(c->route.size(), 2u);
    EXPECT_EQ(c->route[0].point.get(), &copyEyes->transform());
    EXPECT_EQ(c->route[1].point.get(), &outside.transform());
    EXPECT_FLOAT_EQ(c->route[0].wait, 1.5f);
    // The source held 99, but describe does not list this field, so the copy has the initializer's
    // 0.
    EXPECT_EQ(c->privateState, 0);
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(TemplateTest, CopyOfALiveObjectUnderAParentKeepsItsActivity) {
    Object& parent = world.createObject("Parent");
    Object& original = world.createObject("Orig");
    original.addComponent<Linker>().count = 3;
    original.setActive(false);
    Object& copy = world.instantiate(original, &parent.transform());
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FALSE(copy.activeSelf());
    // The copy is inactive like its original, so its onCreate waits for the first activation, by
    // which time count is already 3.
    EXPECT_EQ(copy.getComponent<Linker>()->createdWithCount, -1);
    copy.setActive(true);
    EXPECT_EQ(copy.getComponent<Linker>()->createdWithCount, 3);
}

TEST_F(TemplateTest, ReferencesToADestroyedTargetReadAsNull) {
    Object& target = world.createObject("T");
    auto& l = world.createObject("L").addComponent<Linker>();
    l.outer = &target;
    world.destroy(target);
    // destroy only marks the target: the reference still reads as set until the next frame removes
    // the object.
    EXPECT_TRUE(l.outer);
    frames(1);
    EXPECT_FALSE(l.outer);
    // wasSet tells a reference whose target has gone from one that was never assigned.
    EXPECT_TRUE(l.outer.wasSet());
}

/// Scenes built in code: each build index names one root with a recorder.
class CodeScenes : public SceneSource {
public:
    CallLog* log = nullptr;
    int sceneCount() const override { return 3; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string& error) override {
        // Fails before creating anything, so roots is still empty when the error is returned.
        if (index == 2) {
            error = "scene 2 is broken";
            return false;
        }
        auto o = world.createDetached("Scene" + std::to_string(index));
        auto& r = o->addComponent<Recorder>();
        r.attach(*log, o->name());
        // Keeps per-frame step entries out of the log, so the tests can compare whole lists of
        // lifecycle entries.
        r.logSteps = false;
        roots.push_back(std::move(o));
        return true;
    }
};

TEST_F(TemplateTest, SceneLoadKeepsSurvivorsAndRunsTheNewLifecycle) {
    CodeScenes scenes;
    scenes.log = &log;
    world.setSceneSource(&scenes);
    ASSERT_TRUE(world.loadSceneNow(0));
    Object& keeper = world.createObject("Keeper");
    world.keepOnLoad(keeper);
    // Lets Scene0 get its start callback over with before the log is cleared, so the next list
    // begins with its teardown.
    frames(1);
    log.clear();

    auto op = world.loadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeScene(), 1);
    // The old scene is torn down completely before the new root is created. Start is absent here
    // because it comes one frame later, as checked below.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Scene0.disable", "Scene0.destroy",
                                                     "Scene1.create", "Scene1.enable"}));
    EXPECT_EQ(world.find("Keeper"), &keeper);
    EXPECT_EQ(world.find("Scene0"), nullptr);
    log.clear();
    frames(1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Scene1.start"}));
}

TEST_F(TemplateTest, FailedSceneLoadKeepsTheRunningScene) {
    CodeScenes scenes;
    scenes.log = &log;
    world.setSceneSource(&scenes);
    ASSERT_TRUE(world.loadSceneNow(0));
    LogCapture capture;
    std::string error;
    EXPECT_FALSE(world.loadSceneNow(2, &error));
    EXPECT_EQ(error, "scene 2 is broken");
    // Index 7 lies beyond the sceneCount of 3. buildScene itself would accept it, as it rejects
    // only 2, so the refusal has to come from the world.
    EXPECT_FALSE(world.loadSceneNow(7, &error));
    // Scene0 is still there after both failures, so a load must not tear down the running scene
    // until the new one has been built.
    EXPECT_NE(world.find("Scene0"), nullptr);
    EXPECT_EQ(world.activeScene(), 0);
}

}  // namespace
}  // namespace sl::test
