// Route distribution and hand-over to reserve enemies.
#include <gtest/gtest.h>

#include "game/enemies/ennemie_pos.h"
#include "game/enemies/path_controller.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

// Checks how a PathController pairs routes with enemies. The start step gives a route to the enemy
// whose number matches, and after a death a dead route passes, following a delay, to an enemy with
// a negative number. Tests make the routes, then the controller, then the walkers, because
// walker() appends to the controller's list. After that frames(1) runs the start step and
// startGame() comes before any death. The last test stands apart and draws points from an
// EnnemiePos in a world of its own.
class PathControllerTest : public EnemyWorld {
protected:
    std::shared_ptr<Pathe> route(int id, Vec3 from, bool alive = true) {
        auto p = std::make_shared<Pathe>();
        p->idEnnemie = id;
        p->isAlive = alive;
        p->Points.emplace_back(&point(from));
        p->Points.emplace_back(&point(from + Vec3{0, 0, 4}));
        return p;
    }
    // Needs makeController() first, since the controller pointer is null until then. The order of
    // calls is the order of the list, which decides who counts as the first reserve.
    EnnemiePatrol& walker(int id, Vec3 at) {
        EnemyParts e = enemy(at);
        e.patrol->EnnemieId = id;
        controller->ennemeis.emplace_back(e.patrol);
        return *e.patrol;
    }
    /// A controller over the given routes; it hands them out at its start step.
    void makeController(std::vector<std::shared_ptr<Pathe>> routes) {
        Object& o = world.createObject("Paths");
        controller = &o.addComponent<PathController>();
        controller->pathes = std::move(routes);
    }

    BusLog bus;
    PathController* controller = nullptr;
};

TEST_F(PathControllerTest, StartStepHandsEachRouteToTheEnemyOfItsNumber) {
    auto a = route(1, {0, 0, 0});
    auto b = route(2, {5, 0, 0});
    makeController({a, b});
    EnnemiePatrol& one = walker(1, {0, 0, 0});
    EnnemiePatrol& two = walker(2, {5, 0, 0});
    EnnemiePatrol& reserve = walker(-1, {9, 0, 0});
    frames(1);
    EXPECT_EQ(one.pathe, a);
    EXPECT_EQ(two.pathe, b);
    // The enemy stands where Points[0] is, so its first target is the far point, 4 units along z.
    EXPECT_EQ(one.target.get(), a->Points[1].get());
    // No route has the number -1. The check is against a and b rather than null, as a reserve may
    // hold a route of its own.
    EXPECT_NE(reserve.pathe, a);
    EXPECT_NE(reserve.pathe, b);
    EXPECT_EQ(reserve.target.get(), nullptr);
}

TEST_F(PathControllerTest, DeadRouteGoesToTheFirstReserveAfterTheHandOverDelay) {
    auto a = route(1, {0, 0, 0});
    makeController({a});
    EnnemiePatrol& one = walker(1, {0, 0, 0});
    EnnemiePatrol& first = walker(-1, {9, 0, 0});
    EnnemiePatrol& second = walker(-2, {12, 0, 0});
    frames(1);
    startGame();
    // Switching the object off is the death. The route's flag and the list are checked with no
    // frame in between, so both change inside this call.
    one.object().setActive(false);
    EXPECT_FALSE(a->isAlive);
    ASSERT_EQ(controller->ennemeis.size(), 2u) << "the dead enemy leaves the list";
    // The two waits bracket the delay: nothing has moved at 0.65 s, and by 0.75 s the reserve has
    // taken over.
    gameSeconds(0.65);
    EXPECT_EQ(first.EnnemieId, -1);
    gameSeconds(0.1);
    EXPECT_EQ(first.EnnemieId, 1);
    EXPECT_EQ(first.pathe, a);
    EXPECT_TRUE(a->isAlive);
    EXPECT_EQ(second.EnnemieId, -2);
    // The recruit kept its counter (0): its first target is the second point.
    EXPECT_EQ(first.target.get(), a->Points[1].get());
}

TEST_F(PathControllerTest, TwoDeathsWithinTheDelayRecruitTwoReservesOntoTheSameRoute) {
    auto a = route(1, {0, 0, 0});
    auto b = route(2, {5, 0, 0});
    makeController({a, b});
    EnnemiePatrol& one = walker(1, {0, 0, 0});
    EnnemiePatrol& two = walker(2, {5, 0, 0});
    EnnemiePatrol& r1 = walker(-1, {9, 0, 0});
    EnnemiePatrol& r2 = walker(-2, {12, 0, 0});
    frames(1);
    startGame();
    one.object().setActive(false);
    // 0.1 s is shorter than the hand-over delay, so the second death arrives while the first
    // hand-over is still pending.
    gameSeconds(0.1);
    two.object().setActive(false);
    gameSeconds(1.0);
    EXPECT_EQ(r1.EnnemieId, 1);
    EXPECT_EQ(r2.EnnemieId, 1);
    EXPECT_EQ(r1.pathe, a);
    EXPECT_EQ(r2.pathe, a);
    EXPECT_TRUE(a->isAlive);
    EXPECT_FALSE(b->isAlive) << "the second dead route stays without a walker";
}

TEST_F(PathControllerTest, DeathWithEveryRouteWalkedHandsNothingOver) {
    auto a = route(1, {0, 0, 0});
    makeController({a});
    walker(1, {0, 0, 0});
    EnnemiePatrol& reserve = walker(-1, {9, 0, 0});
    EnnemiePatrol& other = walker(-2, {12, 0, 0});
    frames(1);
    startGame();
    // The killed one is a reserve: its own route is not one of the level's.
    reserve.object().setActive(false);
    EXPECT_EQ(bus.downs.size(), 1u);
    gameSeconds(1.0);
    EXPECT_EQ(other.EnnemieId, -2);
}

TEST_F(PathControllerTest, RouteAuthoredDeadIsHandedOverAtTheFirstDeathOfTheLevel) {
    auto a = route(1, {0, 0, 0});
    // No walker has the number 7, so this route starts the level both dead and unwalked.
    auto orphan = route(7, {5, 0, 0}, false);
    makeController({a, orphan});
    walker(1, {0, 0, 0});
    EnnemiePatrol& reserve = walker(-1, {9, 0, 0});
    frames(1);
    startGame();
    // A bonus-level style report with no enemy still runs the hand-over.
    EventController::ennemieDown.raise(nullptr);
    gameSeconds(1.0);
    EXPECT_EQ(reserve.EnnemieId, 7);
    EXPECT_EQ(reserve.pathe, orphan);
    EXPECT_TRUE(orphan->isAlive);
}

TEST_F(PathControllerTest, HandOverStopsWithTheControllersObject) {
    auto a = route(1, {0, 0, 0});
    makeController({a});
    EnnemiePatrol& one = walker(1, {0, 0, 0});
    EnnemiePatrol& reserve = walker(-1, {9, 0, 0});
    frames(1);
    startGame();
    one.object().setActive(false);
    // The death has already started the delay; switching the controller off before it runs out
    // drops the pending hand-over.
    controller->object().setActive(false);
    gameSeconds(1.0);
    EXPECT_EQ(reserve.EnnemieId, -1);
}

TEST(EnnemiePos, DrawsEveryPointUniformlyAndNoneFromAnEmptyList) {
    ComponentRegistry registry;
    World world(registry, 5);
    Object& o = world.createObject("Registry");
    auto& pos = o.addComponent<EnnemiePos>();
    EXPECT_EQ(EnnemiePos::_instance.get(), &pos);
    EXPECT_EQ(pos.RetutnPos(), nullptr);
    std::vector<Transform*> points;
    for (int i = 0; i < 3; ++i) {
        points.push_back(&world.createObject("P").transform());
        pos.ennemiePos.emplace_back(points.back());
    }
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 3000; ++i) {
        Transform* t = pos.RetutnPos();
        const auto it = std::find(points.begin(), points.end(), t);
        ASSERT_NE(it, points.end());
        ++counts[static_cast<size_t>(it - points.begin())];
    }
    // 3000 draws over three points average 1000 each with a spread of about 26, so 850 leaves wide
    // room for chance.
    for (int c : counts)
        EXPECT_GT(c, 850);
    world.destroy(o);
    world.advance(0.02f);
    EXPECT_EQ(EnnemiePos::_instance.get(), nullptr);
}

}  // namespace
}  // namespace sl::game::test
