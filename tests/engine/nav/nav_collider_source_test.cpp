// Static box colliders block the navigation mesh; moving or trigger ones do not.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sl
