// Unloading a scene of many roots: every root is torn down in scene order,
// survivors stay, and a root already torn down reads as gone to the callbacks
// of the roots after it, as if it had been freed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

/// On its destruction, notes whether references to the first root, one taken
/// beforehand and one taken now, still read as set.
class FirstRootWatcher : public Component {
public:
    Object* firstRoot = nullptr;
    Ref<Object> heldBefore;
    std::vector<std::string>* seen = nullptr;

protected:
    void onCreate() override { heldBefore = firstRoot; }
    void onDestroy() override {
        Ref<Object> takenNow(firstRoot);
        seen->push_back(std::string("before ") + (heldBefore ? "set" : "gone") + ", now " +
                        (takenNow ? "set" : "gone"));
    }
};

/// Scene 0: `roots` roots R0.., each with a recorder; the last also watches R0.
/// Scene 1: empty.
class ManyRoots : public SceneSource {
public:
    int roots = 0;
    CallLog* log = nullptr;
    std::vector<std::string>* seen = nullptr;
    int sceneCount() const override { return 2; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& out,
                    std::string&) override {
        if (index == 1)
            return true;
        for (int i = 0; i < roots; ++i) {
            auto o = world.createDetached("R" + std::to_string(i));
            auto& r = o->addComponent<Recorder>();
            r.attach(*log, o->name());
            r.logSteps = false;
            out.push_back(std::move(o));
        }
        auto& w = out.back()->addComponent<FirstRootWatcher>();
        w.firstRoot = out.front().get();
        w.seen = seen;
        return true;
    }
};

class SceneUnloadTest : public WorldFixture {};

TEST_F(SceneUnloadTest, RootsGoInSceneOrderAndEarlierOnesReadAsGone) {
    for (int roots : {2, 5, 300}) {
        SCOPED_TRACE(roots);
        std::vector<std::string> seen;
        ManyRoots scenes;
        scenes.roots = roots;
        scenes.log = &log;
        scenes.seen = &seen;
        world.setSceneSource(&scenes);
        Object& keeper = world.createObject("Keeper");
        world.keepOnLoad(keeper);
        ASSERT_TRUE(world.loadSceneNow(0));
        frames(1);
        log.clear();

        ASSERT_TRUE(world.loadSceneNow(1));
        std::vector<std::string> expected;
        for (int i = 0; i < roots; ++i) {
            expected.push_back("R" + std::to_string(i) + ".disable");
            expected.push_back("R" + std::to_string(i) + ".destroy");
        }
        EXPECT_EQ(log.entries, expected);
        EXPECT_EQ(seen, std::vector<std::string>{"before gone, now gone"});
        EXPECT_EQ(world.find("Keeper"), &keeper);
        EXPECT_EQ(world.find("R0", true), nullptr);
        EXPECT_EQ(world.roots().size(), 1u);
        world.destroy(keeper);
        frames(1);
    }
}

}  // namespace
}  // namespace sl::test
