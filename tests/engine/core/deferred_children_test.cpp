// Children built on demand: when they come up, and what a failed build leaves.
#include <gtest/gtest.h>

#include "engine/core/deferred_children.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

/// Builds `names` as recorded children, or fails while `fail` is set.
class ScriptedPart : public DeferredPart {
public:
    std::vector<std::string> names;
    // Must be set before a build that has names, since each child's recorder is attached through
    // this pointer; deferOn points it at the fixture's log.
    CallLog* log = nullptr;
    mutable bool fail = false;
    mutable int calls = 0;

    bool build(Object& parent, const std::vector<std::unique_ptr<Object>>& /*sceneRoots*/,
               std::vector<std::unique_ptr<Object>>& children, std::string& error) const override {
        // Counted before the failure check, and mutable because build is const, so a refused
        // attempt counts as well: one failure and one success give 2.
        ++calls;
        if (fail) {
            error = "scene.json: /objects/0/deferredChildren: broken";
            return false;
        }
        for (const std::string& name : names) {
            auto child = parent.world().createDetached(name);
            // The recorder gets its log while the child is still detached, so the create and
            // enable callbacks that follow once the child joins an active parent are already
            // recorded.
            child->addComponent<Recorder>().attach(*log, name);
            children.push_back(std::move(child));
        }
        return true;
    }
};

class DeferredChildrenTest : public WorldFixture {
protected:
    DeferredChildren& deferOn(Object& o, std::vector<std::string> names) {
        auto part = std::make_shared<ScriptedPart>();
        part->names = std::move(names);
        part->log = &log;
        // Copied before the std::move below empties the local pointer; the tests read calls and
        // set fail through this copy.
        part_ = part;
        return static_cast<DeferredChildren&>(
            o.addComponent(std::make_unique<DeferredChildren>(std::move(part))));
    }
    // Kept here too: the component lets its part go once built.
    std::shared_ptr<ScriptedPart> part_;
};

TEST_F(DeferredChildrenTest, UnderAnActiveObjectTheChildrenComeUpAtOnceAfterItsOwn) {
    Object& level = world.createObject("Level");
    level.addChild(world.createDetached("Start"));
    DeferredChildren& deferred = deferOn(level, {"A", "B"});
    EXPECT_TRUE(log.entries.empty()) << "nothing built before it is asked for";
    // Level is already active, so A runs create and enable in full before B begins. Start, added
    // earlier, keeps index 0 and the built children follow it.
    ASSERT_TRUE(deferred.build());
    ASSERT_EQ(level.children().size(), 3u);
    EXPECT_EQ(level.children()[1]->name(), "A");
    EXPECT_EQ(level.children()[2]->name(), "B");
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
    // A repeated request still reports success but must not reach the part again: calls stays at 1
    // and Level keeps its three children, Start, A and B.
    ASSERT_TRUE(DeferredChildren::buildIn(level));
    EXPECT_EQ(part_->calls, 1) << "built once";
    EXPECT_EQ(level.children().size(), 3u);
}

TEST_F(DeferredChildrenTest, AFailedBuildAddsNothingAndTheNextCallTriesAgain) {
    Object& level = world.createObject("Level");
    DeferredChildren& deferred = deferOn(level, {"A"});
    ScriptedPart& part = *part_;
    part.fail = true;
    std::string error;
    EXPECT_FALSE(DeferredChildren::buildIn(level, &error));
    EXPECT_EQ(error, "scene.json: /objects/0/deferredChildren: broken");
    EXPECT_TRUE(level.children().empty());
    EXPECT_FALSE(deferred.built());
    part.fail = false;
    // The failed attempt must not mark the component as built, or this call would return early and
    // leave Level empty. The string still holds the old message, so the result is judged by the
    // return value.
    EXPECT_TRUE(deferred.build(&error));
    EXPECT_EQ(part.calls, 2);
    EXPECT_EQ(level.children().size(), 1u);
    EXPECT_TRUE(deferred.built());
    // An object with nothing deferred has nothing to build.
    EXPECT_TRUE(DeferredChildren::buildIn(world.createObject("Plain")));
}

}  // namespace
}  // namespace sl::test
