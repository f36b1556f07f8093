// Programmer errors reach the check handler with a message naming the object
// or type, and the call that made them changes nothing.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "tests/support/assert_capture.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

// Three empty types that differ only in their type identity. Unlisted is never added to a
// registry.
class Plain : public Component {};
class Other : public Component {};
class Unlisted : public Component {};

class AssertTest : public WorldFixture {};

TEST_F(AssertTest, ALayerOutOfRangeIsReportedAndIgnored) {
    Object& o = world.createObject("Crate");
    o.setLayer(4);
    // -1 and 32 lie just past either end of the valid layers, 0 to 31.
    for (int bad : {-1, 32, 1000}) {
        // A fresh capture per value, so that an earlier value's message cannot satisfy this check.
        AssertCapture capture;
        o.setLayer(bad);
        EXPECT_TRUE(capture.contains("Crate")) << bad;
        EXPECT_EQ(o.layer(), 4) << bad;
    }
}

TEST_F(AssertTest, ANameRegisteredUnderAnotherTypeIsRefusedAndTheFirstKept) {
    const ComponentType& first = registry.add<Plain>("Shared");
    AssertCapture capture;
    const ComponentType& second = registry.add<Other>("Shared");
    EXPECT_TRUE(capture.contains("Shared"));
    // The refused call still returns a usable reference, the entry that already holds the name;
    // Other itself stays unregistered, as the last line checks.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(registry.find("Shared")->typeIndex(), std::type_index(typeid(Plain)));
    EXPECT_EQ(registry.find<Other>(), nullptr);
}

TEST_F(AssertTest, RegisteringTheSameTypeAgainIsHarmless) {
    const ComponentType& first = registry.add<Plain>("Plain");
    // Opened after the first registration, so it records only what the repeat reports.
    AssertCapture capture;
    EXPECT_EQ(&registry.add<Plain>("Plain"), &first);
    EXPECT_TRUE(capture.failures().empty());
}

TEST_F(AssertTest, CopyingAComponentOfAnUnregisteredTypeIsReportedAndSkipped) {
    registry.add<Plain>("Plain");
    Object& o = world.createObject("Box");
    o.addComponent<Plain>();
    o.addComponent<Unlisted>();
    AssertCapture capture;
    // The copy is completed despite the report: only the component that cannot be copied is left
    // out, and its registered neighbour comes along.
    Object& copy = world.instantiate(o);
    EXPECT_TRUE(capture.contains("Box"));
    EXPECT_NE(copy.getComponent<Plain>(), nullptr);
    EXPECT_EQ(copy.getComponent<Unlisted>(), nullptr);
}

}  // namespace
}  // namespace sl::test
