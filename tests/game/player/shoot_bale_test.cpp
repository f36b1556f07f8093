// Projectile flight and impact: homing, arrival, a lost target, walls, the
// player and enemies.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/shoot_bale.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Flies copies of a bale template through a world with ground and a player, then checks where each
// one ends and what it leaves behind. SetUp builds the templates, launch() copies and aims one,
// and steps() advances the flight by whole physics steps. Tests that watch an attack end call
// events->Kill() before the impact, since that raises attacking() and the impact must clear it.
class ShootBaleTest : public PlayerFixture {
protected:
    void SetUp() override {
        ground();
        SharedFlags::weopenType = WeopenType::Disc;
        makePlayer({}, false);
        frames(2);
        auto effect = world.createDetached("Effect");
        effectTemplate = &world.keepTemplate(std::move(effect));
        auto o = world.createDetached("Bale");
        o->addComponent<SphereCollider>().radius = 0.3f;
        auto& rb = o->addComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& b = o->addComponent<ShootBale>();
        // At 10 units per second a physics step of 0.02 s covers 0.2 units; the distances in the
        // tests follow from this.
        b.speed = 10;
        b.Explosion = effectTemplate;
        baleTemplate = &world.keepTemplate(std::move(o));
    }
    /// A projectile made as the weapon handlers make it.
    ShootBale& launch(Vec3 at, Transform* target) {
        // The target is set before the first frame runs, so the copy never flies without its
        // orders. A null target selects flight along the player's facing.
        Object& copy = world.instantiate(*baleTemplate, at, Quat::identity());
        ShootBale& bale = *copy.getComponent<ShootBale>();
        bale.SetTarget(target, forward(), events);
        // It flies from its start step on, in the frame after it is made.
        world.advance(0.001f);
        return bale;
    }
    // Counts live copies by root name. The kept template is not among the roots, so the count is 0
    // until something explodes.
    int effects() const {
        int n = 0;
        for (const auto& root : world.roots())
            n += root->name() == "Effect" && !root->destroyQueued();
        return n;
    }
    /// Frames until `n` more physics steps have run.
    void steps(int n) {
        // The end is an absolute step count. Frames of 0.01 s are half a physics step, so one
        // frame cannot run two steps and overshoot it.
        const auto end = world.time().physicsStepCount + n;
        while (world.time().physicsStepCount < end)
            world.advance(0.01f);
    }

    Object* effectTemplate = nullptr;
    Object* baleTemplate = nullptr;
};

TEST_F(ShootBaleTest, AHomingProjectileSpeedsUpEveryStepAndArrives) {
    Transform& mark = world.createObject("Mark").transform();
    mark.setPosition({0, 1, 20});
    ShootBale& bale = launch({0, 1, 0}, &mark);
    // Fifty steps are one second. With speed climbing from 10 to 11 the flight covers about 10.5
    // of the 20 units, which is why z must be past 10.
    steps(50);
    EXPECT_NEAR(bale.speed, 11, 1e-3f) << "0.02 a step: 1 unit per second each second";
    EXPECT_TRUE(bale.object().activeSelf());
    EXPECT_GT(bale.transform().position().z, 10);
    EXPECT_NEAR(bale.transform().forward().z, 1, 1e-4f) << "it looks at its target";

    events->Kill();
    ASSERT_TRUE(events->attacking());
    // About 9.5 units remain, and 60 steps at 11 or more cover at least 13, so arrival falls
    // inside this wait.
    steps(60);
    EXPECT_FALSE(bale.object().activeSelf()) << "within 0.5 of its target";
    EXPECT_FALSE(bale.object().destroyQueued()) << "switched off, not destroyed";
    EXPECT_EQ(effects(), 1);
    EXPECT_FALSE(events->attacking()) << "an arrival without a hit ends the attack";
    seconds(2.1);
    EXPECT_EQ(effects(), 0) << "the effect goes after 2 s";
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

TEST_F(ShootBaleTest, WithoutATargetItFliesTheWayThePlayerFacesAndKillsTheFirstEnemyItTouches) {
    ShootBale& bale = launch({0, 1, 1}, nullptr);
    steps(10);
    // Ten steps of 0.2 lead from z = 1 to z = 3. The tight tolerance also shows that speed does
    // not grow without a target.
    EXPECT_NEAR(bale.transform().position().z, 3, 1e-3f);
    player->transform().setRotation(Quat::euler(0, 90, 0));
    steps(10);
    EXPECT_NEAR(bale.transform().position().x, 2, 1e-3f) << "it turns with the player";

    // Both enemies stand on the new flight line. From x = 2, sixty steps would reach x = 14,
    // beyond both, so the second survives only because the projectile stopped at the first.
    Object& first = enemy("First", {8, 0, 3});
    Object& second = enemy("Second", {12, 0, 3});
    events->Kill();
    steps(60);
    EXPECT_FALSE(bale.object().activeSelf());
    // Long enough for the removal of the enemy, yet well inside the effect's 2 s life, so the
    // effect can still be counted below.
    seconds(0.2);
    EXPECT_FALSE(first.activeSelf()) << "killed through the thrower";
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(events->attacking()) << "the removal ends the attack";
    EXPECT_EQ(effects(), 1);
}

TEST_F(ShootBaleTest, AShotThroughThePlayerFliesOn) {
    ShootBale& bale = launch({0, 1, -3}, nullptr);  // behind him, flying his way
    // Thirty steps cover 6 units, from z = -3 to z = 3, which takes the projectile right across
    // the player at the origin.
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
