// The shipped enemy family as a level uses it: the enemy, corpse, coin and
// wall templates loaded through the content loader into a world with every
// engine system, a camera over the scene (so that the cone's visibility lets
// it search), a body for the player and a corpse pool.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/content_loader.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "game/enemies/dead_event.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_skin_controller.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

class EnemyTemplatesTest : public GameFixture {
protected:
    EnemyTemplatesTest() {
        world = std::make_unique<World>(registry, 5);
        installGame(*world);
        Object& cam = world->createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPositionAndRotation({0, 25, -5}, Quat::euler(80, 0, 0));
        cam.addComponent<Camera>().fieldOfView = 70;
    }
    ~EnemyTemplatesTest() override { world.reset(); }

    /// An enemy standing at the origin facing +z, the player, and a pool of
    /// two corpses; nothing started yet.
    void level(Vec3 playerAt) {
        Object& deaths = world->createObject("Deaths");
        pool = &deaths.addComponent<EnnemieDeathController>();
        for (int i = 0; i < 2; ++i) {
            Object& corpse = spawn("templates/ennemie_corpse.json", {0, 0, 0});
            pool->ennemyDeaths.push_back({&corpse, corpse.getComponent<DeadEvent>(), false});
        }
        Object& e = spawn("templates/ennemie.json", {0, 0, 0});
        enemy = e.getComponent<EnnemiePatrol>();
        // Only what the enemies know of the player: his tag, layer and body.
        auto p = world->createDetached("Player");
        p->setTag("PLayer");
        p->setLayer(kPlayerLayer);
        p->transform().setPosition(playerAt);
        p->addComponent<SphereCollider>().radius = 0.4f;
        thePlayer = &world->attachRoot(std::move(p)).transform();
        world->advance(kDt);
        EventController::setPlayer.raise(thePlayer);
    }

    int enemiesAlive() const { return static_cast<int>(world->findAllWithTag("Ennemie").size()); }
    double now() const { return world->time().time; }

    std::unique_ptr<World> world;
    EnnemieDeathController* pool = nullptr;
    EnnemiePatrol* enemy = nullptr;
    Transform* thePlayer = nullptr;
    LogCapture logs;
};

TEST_F(EnemyTemplatesTest, AnEnemyThatSeesThePlayerForItsDetectionTimeLosesTheLevel) {
    BusLog bus;
    level({0, 0, 3});
    EventController::gameStart.raise(true);
    const double start = now();
    double seenAt = -1, lostAt = -1;
    for (int i = 0; i < 120 && lostAt < 0; ++i) {
        frames(1);
        if (seenAt < 0 && enemy->_DetectPlayer.get() == thePlayer)
            seenAt = now();
        if (bus.losses > 0)
            lostAt = now();
    }
    ASSERT_GT(seenAt, 0) << "the cone sees the player 3 ahead";
    ASSERT_GT(lostAt, 0);
    EXPECT_EQ(bus.losses, 1);
    EXPECT_NEAR(lostAt - seenAt, enemy->timeTodetect, 2 * kDt);
    EXPECT_LT(seenAt - start, 0.1) << "the first scans come every 0.03 s";
    // 70 degrees at half a ray per degree: 36 rays and the apex.
    EXPECT_EQ(enemy->view->viewMesh()->vertexCount(), 37u) << "the cone is drawn";
}

TEST_F(EnemyTemplatesTest, AWallBetweenThemHidesThePlayerAndClipsTheCone) {
    BusLog bus;
    level({0, 0, 4});
    Object& wall = spawn("templates/wall.json", {0, 0, 2});
    wall.transform().setLocalScale({6, 1, 0.4f});
    EventController::gameStart.raise(true);
    frames(90);
    EXPECT_EQ(bus.losses, 0);
    EXPECT_EQ(enemy->_DetectPlayer.get(), nullptr);
    // Straight ahead the cone ends on the wall's near face, 1.8 away.
    float ahead = 0;
    for (const Vec3& v : enemy->view->viewMesh()->vertices()) {
        if (std::fabs(v.x) < 0.3f)
            ahead = std::max(ahead, v.z);
    }
    EXPECT_NEAR(ahead, 1.8f + enemy->view->maskCutawayDst, 0.05f);
}

TEST_F(EnemyTemplatesTest, AKilledEnemyLeavesACorpseInItsColoursAndIsCountedDown) {
    BusLog bus;
    level({0, 0, -6});
    EventController::gameStart.raise(true);
    frames(10);
    ASSERT_EQ(enemiesAlive(), 1);
    auto* skin = enemy->getComponent<EnnemieSkinController>();
    ASSERT_NE(skin, nullptr);
    const std::string hat = skin->h(), glasses = skin->g();
    // What the player's kill does: hand the victim over, then switch it off.
    const Vec3 at = enemy->transform().position();
    EnnemieDeathController::_instance->ActivateEnnemie(enemy->MaterialColor, &enemy->transform());
    enemy->object().setActive(false);
    ASSERT_EQ(bus.downs.size(), 1u);
    EXPECT_EQ(bus.downs[0], enemy);
    EXPECT_EQ(enemiesAlive(), 0);
    frames(1);
    Object* corpse = pool->ennemyDeaths[0].ennemy.get();
    ASSERT_TRUE(corpse->activeSelf());
    EXPECT_NEAR(distance(corpse->transform().position(), at), 0.0f, 0.5f);
    DeadEvent& dead = *pool->ennemyDeaths[0].deadEvent;
    EXPECT_EQ(dead.UP->sharedMaterial(0)->color(), enemy->MaterialColor);
    std::string shownHat, shownGlasses;
    for (const Ref<Object>& h : dead.hats)
        shownHat += h->activeSelf() ? h->name() : "";
    for (const Ref<Object>& g : dead.glasses)
        shownGlasses += g->activeSelf() ? g->name() : "";
    EXPECT_EQ(shownHat, hat);
    EXPECT_EQ(shownGlasses, glasses);
    frames(130);
    EXPECT_FALSE(corpse->activeSelf()) << "gone 2 seconds later";
    EXPECT_FALSE(pool->ennemyDeaths[1].statut);
}

// The shipped corpse on the shipped floor: a player sees the body lie where
// the victim fell, then sink out of sight before it is removed at 2 s.
TEST_F(EnemyTemplatesTest, ACorpseLiesOnTheFloorThenSinksOutOfSightWithinTwoSeconds) {
    level({0, 0, -6});
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z)
            spawn("templates/floor_tile.json", {2.0f * x, 0, 2.0f * z});
    }
    EventController::gameStart.raise(true);
    frames(10);
    EnnemieDeathController::_instance->ActivateEnnemie(enemy->MaterialColor, &enemy->transform());
    enemy->object().setActive(false);
    Object* corpse = pool->ennemyDeaths[0].ennemy.get();
    // The highest point drawn of the body and what it wears.
    auto top = [&] {
        float y = -1e9f;
        for (const MeshRenderer* r : corpse->getComponentsInChildren<MeshRenderer>())
            y = std::max(y, r->bounds().max.y);
        return y;
    };
    const double shown = now();
    frames(1);
    const float lying = top();
    EXPECT_GT(lying, 0.2f) << "above the floor";
    while (now() - shown < 1.0)
        frames(1);
    EXPECT_TRUE(corpse->activeSelf());
    EXPECT_NEAR(corpse->transform().position().y, 0.0f, 1e-4f) << "still where it fell after 1 s";
    EXPECT_EQ(top(), lying);
    while (now() - shown < 1.9)
        frames(1);
    EXPECT_TRUE(corpse->activeSelf());
    EXPECT_LT(top(), -0.1f) << "under the floor before the 2 s are up";
    frames(10);
    EXPECT_FALSE(corpse->activeSelf());
    EXPECT_FALSE(pool->ennemyDeaths[1].statut);
}

// A guard whose cone blinks leaves its outline on the floor while the cone is
// off, and only then; guards whose cone never blinks never show one.
struct RestingCase {
    EnemyDiffuclty difficulty;
    bool outlined;
};

class RestingConeTest : public EnemyTemplatesTest,
                        public ::testing::WithParamInterface<RestingCase> {};

TEST_P(RestingConeTest, TheOutlineShowsOnlyWhileABlinkingConeIsOff) {
    level({0, 0, -6});
    enemy->object().setActive(false);
    enemy->enemyDiffuclty = GetParam().difficulty;
    enemy->object().setActive(true);
    Transform* restingAt = enemy->transform().find("Eyes/Resting");
    ASSERT_NE(restingAt, nullptr);
    Object& resting = restingAt->object();
    auto* outline = resting.getComponent<MeshFilter>();
    ASSERT_NE(outline, nullptr);
    EventController::gameStart.raise(true);
    int shown = 0, drawn = 0, both = 0;
    bool shownAfterDrawing = false;
    for (int i = 0; i < 60 * 9; ++i) {
        frames(1);
        const bool drawing = enemy->Field->activeSelf() && enemy->view->enabled();
        drawn += drawing;
        shown += resting.activeSelf();
        both += drawing && resting.activeSelf();
        if (!resting.activeSelf())
            continue;
        shownAfterDrawing |= drawn > 0;
        ASSERT_NE(outline->sharedMesh(), nullptr);
        ASSERT_GT(outline->sharedMesh()->vertexCount(), 0u);
        // Along the cone's rim, within its reach.
        EXPECT_LE(outline->sharedMesh()->bounds().max.z, enemy->view->viewRadius + 0.5f);
    }
    EXPECT_EQ(both, 0) << "never over a working cone";
    EXPECT_EQ(shown > 0, GetParam().outlined);
    if (GetParam().outlined) {
        EXPECT_TRUE(shownAfterDrawing) << "the next blink shows the cone's last shape";
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, RestingConeTest,
                         ::testing::Values(RestingCase{EnemyDiffuclty::Meduim, true},
                                           RestingCase{EnemyDiffuclty::Hard, false},
                                           RestingCase{EnemyDiffuclty::Basic, false}),
                         [](const auto& info) {
                             return std::string(enumName(info.param.difficulty));
                         });

}  // namespace
}  // namespace sl::game::test
