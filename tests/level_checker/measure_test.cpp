// The level checker's watched floor against the game's own cone scan, on
// shipped levels: a floor point it counts as seen is one where an enemy's
// scan finds a player standing there, and a point it counts as clear is one
// where no scan does (walls, a drone's downward view, a blinking cone off).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/physics/physics_world.h"
#include "game/enemies/field_of_view.h"
#include "tests/game/support/flow_world.h"
#include "tools/level_checker/measure.h"

namespace sl::game::test {
namespace {

class WatchedFloor : public FlowWorld, public ::testing::WithParamInterface<int> {};

TEST_P(WatchedFloor, AgreesWithTheConesOwnScan) {
    startAtLevel(GetParam());
    play();
    realSeconds(1.5);  // the patrols are under way
    LevelManager* manager = LevelManager::_instance.get();
    ASSERT_TRUE(manager && manager->Level);
    Object& player = find("Player");
    std::set<const Object*> alive;
    std::vector<FieldOfView*> views;
    for (EnnemiePatrol* e : manager->Level->getComponentsInChildren<EnnemiePatrol>()) {
        alive.insert(&e->object());
        if (FieldOfView* v = e->view.get(); v && v->enabled() && v->object().activeInHierarchy())
            views.push_back(v);
    }
    ASSERT_FALSE(views.empty());
    checker::PlayMeasures measures;
    measures.begin(*world, *manager->Level, player.transform().position());
    const checker::PlayMeasures::Look look = measures.look(*world, alive);
    ASSERT_FALSE(look.seen.empty());
    ASSERT_FALSE(look.clear.empty());

    PhysicsWorld& physics = PhysicsWorld::in(*world);
    // Stands the player at `p` and runs every live cone's scan once; no frame
    // passes, so nothing the scans report acts.
    auto scanned = [&](Vec3 p) {
        player.transform().setPosition(p);
        physics.syncTransforms();
        bool any = false;
        for (FieldOfView* v : views) {
            v->FindVisibleTargets();
            any = any || !v->visibleTargets.empty();
        }
        return any;
    };
    // Every second seen point and every fifth clear one: both sides of every
    // cone's edge and of the walls across it.
    int missed = 0, extra = 0;
    for (size_t i = 0; i < look.seen.size(); i += 2)
        if (!scanned(look.seen[i])) {
            ++missed;
            ADD_FAILURE() << "counted seen, not found at " << look.seen[i].x << ","
                          << look.seen[i].z;
        }
    for (size_t i = 0; i < look.clear.size(); i += 5)
        if (scanned(look.clear[i])) {
            ++extra;
            ADD_FAILURE() << "counted clear, found at " << look.clear[i].x << ","
                          << look.clear[i].z;
        }
    EXPECT_EQ(missed + extra, 0) << look.seen.size() << " seen, " << look.clear.size() << " clear";
}

// Walls across cones (3), drones looking down (20), blinking cones beside
// lasers and pads (29).
INSTANTIATE_TEST_SUITE_P(ShippedLevels, WatchedFloor, ::testing::Values(3, 20, 29));

}  // namespace
}  // namespace sl::game::test
