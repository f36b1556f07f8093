// The wandering enemies of bonus levels on a baked navigation mesh.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

// Each test starts with a baked square of ground, 20 by 20 round the origin, so a point on the
// mesh has x and z within -10 to 10.
class BonuseTest : public EnemyWorld {
protected:
    // The base constructor has already installed the game systems, so the navigation system can be
    // looked up here. The bake comes before the first wanderer is made.
    BonuseTest() : nav(*world.system<NavSystem>()) {
        Object& ground = world.createObject("Ground");
        ground.addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
        EXPECT_TRUE(nav.bakeScene());
    }

    // The wanderer is put together detached, so that its agent and its radius of 5 are in place
    // before `attachRoot` makes it live.
    EnnemeieBonuse& wanderer(Vec3 at) {
        auto o = world.createDetached("Wanderer");
        o->transform().setPosition(at);
        o->addComponent<NavMeshAgent>();
        auto& b = o->addComponent<EnnemeieBonuse>();
        b.wanderRadius = 5;
        world.attachRoot(std::move(o));
        return b;
    }

    NavSystem& nav;
    BusLog bus;
};

// The timer starts full, equal to `wanderTimer` (a whole number from 1 to 4), so no waiting time
// is left once the game starts.
TEST_F(BonuseTest, FirstDestinationComesAtTheFirstPhysicsStepAfterTheStart) {
    EnnemeieBonuse& b = wanderer({0, 0, 0});
    ASSERT_NE(b.agent(), nullptr);
    EXPECT_GE(b.wanderTimer, 1.0f);
    EXPECT_LE(b.wanderTimer, 4.0f);
    EXPECT_EQ(b.wanderTimer, std::floor(b.wanderTimer));
    EXPECT_EQ(b.timer(), b.wanderTimer);
    // Five seconds outlast the longest possible timer of 4, so the missing path is due to the game
    // not having started.
    gameSeconds(5);
    EXPECT_FALSE(b.agent()->hasPath()) << "nothing before the start";
    startGame();
    const int64_t steps = world.time().physicsStepCount;
    // A frame need not contain a physics step, so frames run until the step counter moves.
    while (world.time().physicsStepCount == steps)
        frames(1);
    EXPECT_TRUE(b.agent()->hasPath() || b.agent()->pathPending());
    EXPECT_EQ(b.timer(), 0.0f);
    const Vec3 goal = b.agent()->destination();
    EXPECT_LE(distance(goal, Vec3{}), 5.0f * 2 + 1e-3f);
    EXPECT_LE(std::fabs(goal.x), 10.0f);
    EXPECT_LE(std::fabs(goal.z), 10.0f);
}

// The destination is sampled once per period and only compared with the one before; arrival is
// never checked.
TEST_F(BonuseTest, NewDestinationEveryWanderTimerWhetherReachedOrNot) {
    EnnemeieBonuse& b = wanderer({0, 0, 0});
    startGame();
    // Sample between destinations, a quarter second after each.
    gameSeconds(0.25);
    const float period = b.wanderTimer;
    std::vector<Vec3> goals{b.agent()->destination()};
    for (int i = 0; i < 3; ++i) {
        gameSeconds(period);
        goals.push_back(b.agent()->destination());
    }
    for (size_t i = 1; i < goals.size(); ++i)
        EXPECT_NE(goals[i], goals[i - 1]);
}

// Unlike a patrol enemy, which passes itself, a wanderer raises `ennemieDown` with null, so
// listeners must cope with a null enemy.
TEST_F(BonuseTest, DeathAfterTheStartIsReportedWithNoEnemyAndNothingBefore) {
    EnnemeieBonuse& early = wanderer({0, 0, 0});
    early.object().setActive(false);
    EXPECT_TRUE(bus.downs.empty());
    EnnemeieBonuse& late = wanderer({2, 0, 2});
    startGame();
    late.object().setActive(false);
    ASSERT_EQ(bus.downs.size(), 1u);
    EXPECT_EQ(bus.downs[0], nullptr);
}

TEST_F(BonuseTest, RandomNavSphereLandsOnTheMeshNearTheOrigin) {
    EnnemeieBonuse& b = wanderer({0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        // The sphere reaches past the mesh, 8 + 3 = 11 against an edge at 10, so the result must
        // be brought back onto it. The distance allowed is twice the radius.
        const Vec3 p = b.RandomNavSphere({8, 0, 8}, 3, -1);
        EXPECT_LE(std::fabs(p.x), 10.0f);
        EXPECT_LE(std::fabs(p.z), 10.0f);
        EXPECT_LE(distance(p, Vec3{8, 0, 8}), 6.0f + 1e-3f);
    }
    // Far off the mesh nothing is found: the origin comes back.
    EXPECT_EQ(b.RandomNavSphere({100, 0, 100}, 2, -1), (Vec3{100, 0, 100}));
}

TEST_F(BonuseTest, ColourGoesOnTheBodyAndHandsEvenWhenTheBodyIsHidden) {
    auto o = world.createDetached("Wanderer");
    o->addComponent<NavMeshAgent>();
    auto& b = o->addComponent<EnnemeieBonuse>();
    auto body = world.createDetached("Body");
    body->setActive(false);
    auto& bodyRenderer = body->addComponent<MeshRenderer>();
    bodyRenderer.setSharedMaterial(std::make_shared<Material>("m"), 0);
    b.BodyRendered = &bodyRenderer;
    auto hand = world.createDetached("Hand");
    auto& handRenderer = hand->addComponent<MeshRenderer>();
    b.HandLeftRendere = &handRenderer;
    o->addChild(std::move(body));
    o->addChild(std::move(hand));
    // The colour is set before attaching because it is applied as the wanderer goes live: the
    // checks follow with no frame between.
    b.MaterialColor = Color(0.9f, 0.8f, 0.1f);
    world.attachRoot(std::move(o));
    EXPECT_EQ(bodyRenderer.sharedMaterial(0)->color(), b.MaterialColor);
    EXPECT_EQ(handRenderer.drawColor(0), b.MaterialColor);
}

}  // namespace
}  // namespace sl::game::test
