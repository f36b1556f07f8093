// Static box colliders block the navigation mesh; moving or trigger ones do not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_collider_source.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "tests/support/world_fixture.h"

namespace sl {
namespace {

class NavColliderSourceTest : public test::WorldFixture {
protected:
    NavColliderSourceTest() : nav(world.addSystem<NavSystem>(world)) {
        addStaticColliderSource(nav);
    }

    void box(const char* name, Vec3 at, bool isStatic, bool trigger) {
        Object& o = world.createObject(name);
        o.setStatic(isStatic);
        o.transform().setPosition(at);
        o.transform().setLocalScale({2, 3, 2});  // the collider's size is scaled with its object
        auto& c = o.addComponent<BoxCollider>();
        c.isTrigger = trigger;
    }

    NavSystem& nav;
};

TEST_F(NavColliderSourceTest, OnlySolidStaticBoxesAreCarved) {
    world.createObject("Ground").addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
    box("Wall", {-5, 1.5f, 0}, true, false);
    box("Crate", {0, 1.5f, 0}, false, false);
    box("Zone", {5, 1.5f, 0}, true, true);
    ASSERT_TRUE(nav.bakeScene());
    EXPECT_FALSE(nav.samplePosition({-5, 0, 0}, 0.5f));
    EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.1f));
    EXPECT_TRUE(nav.samplePosition({5, 0, 0}, 0.1f));
}

// A part of the scene switched on later (a level of several sharing one
// place) brings its floor and walls: the mesh is baked again with them, and
// dropped when the part goes; another part's walls, off, never count.
TEST_F(NavColliderSourceTest, APartSwitchedOnLaterHasTheMeshBakedWithItsWalls) {
    const auto part = [&](const char* name, Vec3 wallAt) -> Object& {
        Object& root = world.createObject(name);
        root.setActive(false);
        Object& ground = world.createObject("Ground");
        ground.transform().setParent(&root.transform());
        ground.addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
        // Static at its root, the collider on a child block, as walls are authored.
        Object& wall = world.createObject("Wall");
        wall.setStatic(true);
        wall.transform().setParent(&root.transform());
        wall.transform().setPosition(wallAt);
        Object& block = world.createObject("Block");
        block.transform().setParent(&wall.transform());
        block.transform().setLocalPosition({0, 0, 0});
        block.transform().setLocalScale({4, 3, 4});
        block.addComponent<BoxCollider>();
        return root;
    };
    Object& first = part("First", {0, 1.5f, 0});
    part("Second", {0, 1.5f, 6});
    frames(1);
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 1)) << "no part on: no mesh";

    first.setActive(true);
    EXPECT_TRUE(nav.surfacesChanged());
    frames(1);
    EXPECT_FALSE(nav.surfacesChanged());
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f)) << "its wall is carved";
    EXPECT_TRUE(nav.samplePosition({0, 0, 6}, 0.1f)) << "the other part's wall is off";
    const NavPath way = nav.findPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_EQ(way.status, NavPathStatus::Complete);
    EXPECT_GT(way.corners.size(), 2u) << "round the wall";
    for (const Vec3& c : way.corners)
        EXPECT_FALSE(std::abs(c.x) < 2 && std::abs(c.z) < 2) << c.x << "," << c.z;

    first.setActive(false);
    frames(1);
    EXPECT_FALSE(nav.samplePosition({-6, 0, 0}, 1)) << "the part went: so did its mesh";
}

TEST_F(NavColliderSourceTest, ABakeAskedForAfterASurfaceChangeNeedsNoOther) {
    world.createObject("Ground").addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
    ASSERT_TRUE(nav.surfacesChanged());
    NavMeshInput small;
    small.addTriangle({0, 0, 0}, {0, 0, 6}, {6, 0, 6});
    small.addTriangle({0, 0, 0}, {6, 0, 6}, {6, 0, 0});
    ASSERT_TRUE(nav.bake(small, {}));
    EXPECT_FALSE(nav.surfacesChanged());
    frames(1);
    EXPECT_TRUE(nav.samplePosition({3, 0, 3}, 0.1f));
    EXPECT_FALSE(nav.samplePosition({-6, 0, -6}, 0.5f)) << "the given geometry stays baked";
}

}  // namespace
}  // namespace sl
