// Finding objects by path, tag and type; the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

class Marker : public Component {};

class FindTest : public WorldFixture {};

TEST_F(FindTest, FindsByPathTagAndTypeInSceneOrderSkippingInactive) {
    Object& a = world.createObject("A");
    // B is created before the child, so creation order would list it first. Finding the child
    // first shows that the search follows the hierarchy.
    Object& b = world.createObject("B");
    auto child = world.createDetached("Child");
    child->setTag("Ennemie");
    child->addComponent<Marker>();
    Object& c = a.addChild(std::move(child));
    b.setTag("Ennemie");
    b.addComponent<Marker>();

    EXPECT_EQ(world.find("A/Child"), &c);
    EXPECT_EQ(world.find("A/Nope"), nullptr);
    EXPECT_EQ(world.findWithTag("Ennemie"), &c);  // depth-first: A's child before B
    EXPECT_EQ(world.findAllWithTag("Ennemie"), (std::vector<Object*>{&c, &b}));
    EXPECT_EQ(world.findObjectOfType<Marker>(), c.getComponent<Marker>());

    // Switching off the parent hides the child too, although the child's own flag is untouched.
    // Passing true to the searches includes it again.
    a.setActive(false);
    EXPECT_EQ(world.find("A/Child"), nullptr);
    EXPECT_EQ(world.find("A/Child", true), &c);
    EXPECT_EQ(world.findWithTag("Ennemie"), &b);
    EXPECT_EQ(world.findObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<Marker>(true).size(), 2u);

    // The object disappears from searches at once, before any frame has run. A is still inactive,
    // so no tagged object is left to find.
    world.destroy(b);
    EXPECT_EQ(world.findWithTag("Ennemie"), nullptr);  // queued for destruction
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random r1(42), r2(42), r3(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t a = r1.nextU32();
        EXPECT_EQ(a, r2.nextU32());
        differs |= a != r3.nextU32();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    std::set<int> seen;
    // With 2000 draws over the five values -2 to 2, all of them are expected to turn up, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // half-open: 3 never comes
        seen.insert(v);
        float f = r.range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        Vec3 p = r.insideUnitSphere();
        ASSERT_LE(p.sqrLength(), 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

}  // namespace
}  // namespace sl::test
