// Projectile flight and impact, with the shipped projectile and enemy
// templates: homing, arrival, a lost target, walls, the player, enemies (whose
// colliders are triggers) and the level's other triggers, and the lifetime
// that ends every flight.
#include <gtest/gtest.h>

#include <string>

#include "game/player/shoot_bale.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

/// Every projectile the weapons launch.
const char* const kProjectiles[] = {
    "disc1", "disc2", "disc3", "spear", "shield_captainamerica", "ironman_shot", "gogo_shot"};
/// Every enemy kind a level holds.
const char* const kEnemyKinds[] = {"ennemie", "drone", "ennemie_bonus"};

class ShootBaleTest : public PlayerFixture {
protected:
    void SetUp() override {
        ground();
        SharedFlags::weopenType = WeopenType::Disc;
        makePlayer({}, false);
        // The projectiles are launched by hand here: no attack clip is to
        // throw one of its own (or end the attack for an empty hand).
        events->anim.reset();
        frames(2);
    }
    /// A projectile made as the weapon handlers make it, from the shipped
    /// template `kind` (the disc by default), at the player's hand height.
    ShootBale& launch(Vec3 at, Transform* target, const std::string& kind = "disc1") {
        Object& copy = spawn("templates/" + kind + ".json", at);
        ShootBale* bale = copy.getComponent<ShootBale>();
        EXPECT_TRUE(bale) << kind;
        bale->SetTarget(target, forward(), events);
        // It flies from its start step on, in the frame after it is made.
        world.advance(0.001f);
        return *bale;
    }
    int effects() const {
        int n = 0;
        for (const auto& root : world.roots())
            n += root->name() == "HitEffect" && !root->destroyQueued();
        return n;
    }
    /// Frames until `n` more physics steps have run.
    void steps(int n) {
        const auto end = world.time().physicsStepCount + n;
        while (world.time().physicsStepCount < end)
            world.advance(0.01f);
    }
};

TEST_F(ShootBaleTest, AHomingProjectileSpeedsUpEveryStepAndArrives) {
    Transform& mark = world.createObject("Mark").transform();
    mark.setPosition({0, 1, 20});
    ShootBale& bale = launch({0, 1, 0}, &mark);
    const float start = bale.speed;
    steps(50);
    EXPECT_NEAR(bale.speed, start + 1, 1e-3f) << "0.02 a step: 1 unit per second each second";
    EXPECT_TRUE(bale.object().activeSelf());
    EXPECT_GT(bale.transform().position().z, 10);
    EXPECT_NEAR(bale.transform().forward().z, 1, 1e-4f) << "it looks at its target";

    events->Kill();
    ASSERT_TRUE(events->attacking());
    steps(60);
    EXPECT_FALSE(bale.object().activeSelf()) << "within 0.5 of its target";
    EXPECT_FALSE(bale.object().destroyQueued()) << "switched off, not destroyed";
    EXPECT_EQ(effects(), 1);
    EXPECT_FALSE(events->attacking()) << "an arrival without a hit ends the attack";
    gameSeconds(2.1);
    EXPECT_EQ(effects(), 0) << "the effect goes after 2 s";
}

// The enemies' colliders are triggers: a projectile meets them as trigger
// entries, and must kill through them whatever it is and whoever it aims at.
TEST_F(ShootBaleTest, EveryProjectileKillsEveryEnemyKindItHomesOn) {
    for (const char* kind : kEnemyKinds) {
        for (const char* projectile : kProjectiles) {
            SCOPED_TRACE(std::string(projectile) + " at " + kind);
            Object& foe = enemy("Foe", {2, 0, 6}, kind);
            frames(1);
            events->Kill();
            ShootBale& bale = launch({0, 1.2f, 0.6f}, &foe.transform(), projectile);
            gameSeconds(1);
            EXPECT_FALSE(bale.object().activeSelf());
            EXPECT_FALSE(foe.activeSelf()) << "killed through the thrower";
            EXPECT_FALSE(events->attacking()) << "the removal ends the attack";
            world.destroy(foe);
            world.destroy(bale.object());
            frames(1);
        }
    }
}

TEST_F(ShootBaleTest, WithoutATargetItFliesTheWayThePlayerFacesAndKillsTheFirstEnemyItTouches) {
    ShootBale& bale = launch({0, 1, 1}, nullptr);
    const float speed = bale.speed;
    steps(10);
    EXPECT_NEAR(bale.transform().position().z, 1 + speed * 0.2f, 1e-3f);
    player->transform().setRotation(Quat::euler(0, 90, 0));
    steps(10);
    EXPECT_NEAR(bale.transform().position().x, speed * 0.2f, 1e-3f) << "it turns with the player";

    const float z = bale.transform().position().z;
    Object& first = enemy("First", {8, 0, z});
    Object& second = enemy("Second", {12, 0, z});
    events->Kill();
    steps(60);
    EXPECT_FALSE(bale.object().activeSelf());
    gameSeconds(0.2);
    EXPECT_FALSE(first.activeSelf()) << "killed through the thrower";
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(events->attacking()) << "the removal ends the attack";
    EXPECT_EQ(effects(), 1);
}

// Lasers, spikes and pads are triggers too: only an enemy's counts.
TEST_F(ShootBaleTest, TheLevelsOtherTriggersNeitherKillNorStopIt) {
    for (const char* hazard : {"laser", "spike_trap", "teleport_pad"}) {
        SCOPED_TRACE(hazard);
        Object& trap = spawn(std::string("templates/") + hazard + ".json", {0, 0, 4});
        Object& foe = enemy("Foe", {0, 0, 9});
        frames(1);
        player->transform().setRotation(Quat::identity());
        events->Kill();
        ShootBale& bale = launch({0, 1, 1}, nullptr);
        while (bale.transform().position().z < 6 && bale.object().activeSelf())
            steps(1);
        EXPECT_TRUE(bale.object().activeSelf()) << "flew through";
        EXPECT_EQ(effects(), 0);
        EXPECT_TRUE(events->attacking());
        gameSeconds(1);
        EXPECT_FALSE(foe.activeSelf()) << "and killed the enemy behind";
        EXPECT_FALSE(events->attacking());
        world.destroy(trap);
        world.destroy(foe);
        world.destroy(bale.object());
        gameSeconds(2.1);
    }
}

TEST_F(ShootBaleTest, ATargetLostInFlightLeavesTheProjectileOnItsLastOffset) {
    Transform& mark = world.createObject("Mark").transform();
    mark.setPosition({3, 1, 9});
    ShootBale& bale = launch({0, 1, 0}, &mark);
    steps(5);
    // The target starts about 9.5 units away and five steps take off about 1, leaving roughly 8.5.
    // A length above 1 shows the offset is not normalised, so each later step is about 8.5 * 10 *
    // 0.02 = 1.7 units long.
    const Vec3 offset = bale.lastOffset();
    ASSERT_GT(offset.length(), 1);
    // Switching the target off is enough to lose it; the object still exists.
    mark.object().setActive(false);
    const Vec3 before = bale.transform().position();
    steps(1);
    const Vec3 step = bale.transform().position() - before;
    EXPECT_EQ(bale.lastOffset(), offset);
    // Along its own axes, as turned toward the target when it was lost.
    const Vec3 expected = bale.transform().transformDirection(offset) * bale.speed * 0.02f;
    EXPECT_NEAR(distance(step, expected), 0, 1e-3f);

    events->Kill();
    // Thick enough for the long steps of a lost target's last offset.
    wall({0, 0, 52}, {80, 20, 80});
    steps(100);
    EXPECT_FALSE(bale.object().activeSelf()) << "broke on the wall";
    EXPECT_FALSE(events->attacking());
}

// A second projectile at a victim already down dives after its last offset
// toward the floor it skimmed while homing; with nothing in its way it still
// breaks at the end of its lifetime, so the next attack can start.
TEST_F(ShootBaleTest, EveryFlightEndsAndEndsTheAttack) {
    struct Case {
        const char* what;
        Vec3 mark;  // none: no target
        bool lose;
    };
    const Case cases[] = {{"a lost target on the floor", {1, 0, 6}, true},
                          {"a lost target at hand height", {1, 1, 6}, true},
                          {"no target, nothing ahead", {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform* mark = nullptr;
        if (c.lose) {
            mark = &world.createObject("Mark").transform();
            mark->setPosition(c.mark);
        }
        player->transform().setRotation(Quat::identity());
        events->Kill();
        ShootBale& bale = launch({0, 1, 0.5f}, mark);
        steps(3);
        ASSERT_TRUE(events->attacking());
        if (mark)
            mark->object().setActive(false);
        // Throws and shots reach 7 units: any flight is long over in 4 s.
        gameSeconds(4);
        EXPECT_FALSE(bale.object().activeSelf());
        EXPECT_FALSE(events->attacking()) << "the attack is over";
        events->Kill();
        EXPECT_TRUE(events->attacking()) << "and another may start";
        events->AttackEnded();
        world.destroy(bale.object());
        gameSeconds(2.1);
    }
}

TEST_F(ShootBaleTest, AShotThroughThePlayerFliesOn) {
    ShootBale& bale = launch({0, 1, -3}, nullptr, "ironman_shot");  // behind him, flying his way
    steps(30);
    EXPECT_TRUE(bale.object().activeSelf());
    EXPECT_GT(bale.transform().position().z, 2);
    EXPECT_EQ(effects(), 0);
}

TEST_F(ShootBaleTest, ItBreaksOnAWall) {
    wall({0, 1, 4}, {4, 2, 0.5f});
    ShootBale& bale = launch({0, 1, 1}, nullptr);
    events->Kill();
    // Unhindered, it would reach z = 7, so a position short of 4 means the wall stopped it.
    steps(30);
    EXPECT_FALSE(bale.object().activeSelf());
    EXPECT_LT(bale.transform().position().z, 4);
    EXPECT_FALSE(events->attacking());
    EXPECT_EQ(effects(), 1);
}

}  // namespace
}  // namespace sl::game::test
