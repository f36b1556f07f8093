// Targeting, locking, attacks, kills, the default weapon and hazard deaths.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/event_controller.h"
#include "game/enemies/dead_event.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

/// Records the `canKill` announcements and the attack presses.
class Announcements : public Component {
public:
    // Target and reach of each announcement, in order. A null target is recorded too: it marks the
    // end of a lock.
    std::vector<std::pair<Transform*, float>> canKill;
    int useSkin = 0;
    // Counts each raise, so a level lost twice over shows as 2.
    int gameLoose = 0;
    void onEnable() override {
        EventController::canKill.join(*this, &Announcements::onCanKill);
        EventController::useSkin.join(*this, &Announcements::onUseSkin);
        EventController::gameLoose.join(*this, &Announcements::onLoose);
    }
    void onDisable() override {
        EventController::canKill.leave(*this, &Announcements::onCanKill);
        EventController::useSkin.leave(*this, &Announcements::onUseSkin);
        EventController::gameLoose.leave(*this, &Announcements::onLoose);
    }
    void onCanKill(Transform* t, float r) { canKill.emplace_back(t, r); }
    void onUseSkin(Skin*) { ++useSkin; }
    void onLoose() { ++gameLoose; }
};

class PlayerEventsTest : public PlayerFixture {
protected:
    // The listener is in the world before any player, so it misses nothing the player raises on
    // being enabled. The player is left to start(), because each test first picks the weapon and
    // the auto-focus.
    void SetUp() override {
        ground();
        heard = &world.createObject("Announcements").addComponent<Announcements>();
    }
    /// A player with the weapon kind in use, settled on the floor.
    void start(WeopenType kind, bool autoFocus = true) {
        // Set before the player exists, so that he is enabled with this weapon kind already in
        // place. For none this matters: the wait for the default weapon counts from that moment.
        SharedFlags::weopenType = kind;
        makePlayer({}, autoFocus);
        frames(2);
    }
    bool attackSet(WeopenType kind) {
        static constexpr std::string_view kTriggers[] = {
            "attack", "attackknife", "attackdisc", "attackButcher", "iron", "gogo"};
        return animator->isTriggerSet(kTriggers[static_cast<int>(kind)]) ||
               animator->currentState() != "Idle";
    }

    Announcements* heard = nullptr;
};

TEST_F(PlayerEventsTest, ReachIsMeasuredBetweenPositionsNotColliders) {
    struct Case {
        float distance;
        bool taken;
    };
    start(WeopenType::Knife, false);
    // The limit itself still counts as in reach. At 3.35 the near side of the collider is at 2.95,
    // inside the knife's reach of 3, yet the enemy is not taken because its position is outside.
    for (const Case c :
         {Case{2.99f, true}, Case{3.0f, true}, Case{3.01f, false}, Case{3.35f, false}}) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.distance);
        // Radius 0.4: the collider reaches into the search sphere in every case.
        Object& foe = enemy("Foe", {0, 0, c.distance});
        frames(1);
        EXPECT_EQ(target() != nullptr, c.taken);
        // The enemy is switched off and a frame passes, so the next distance starts with no target
        // and no older collider for the search to meet first.
        foe.setActive(false);
        frames(1);
    }
}

// Each enemy stands within its weapon's reach, 6 of 7 or 2.5 of 3, with a wall halfway. Taking the
// wall away and finding the target shows that the wall, not the distance, was the reason for a
// refusal.
TEST_F(PlayerEventsTest, OnlyLongReachWeaponsNeedAClearLineOfSight) {
    struct Case {
        WeopenType kind;
        float distance;
        bool taken;
    };
    const Case cases[] = {{WeopenType::Disc, 6, false},
                          {WeopenType::ironman, 6, false},
                          {WeopenType::gogo, 6, false},
                          {WeopenType::Knife, 2.5f, true},
                          {WeopenType::Butcher, 2.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind));
        SharedFlags::weopenType = c.kind;
        // One player serves all the cases. Later ones change the shared weapon kind and let a
        // frame pass for the reach to follow.
        if (!player)
            start(c.kind, false);
        frames(1);  // the reach follows the kind
        Object& w = wall({0, 0.6f, c.distance / 2}, {4, 1.2f, 0.1f});
        Object& foe = enemy("Foe", {0, 0, c.distance});
        frames(1);
        EXPECT_EQ(target() != nullptr, c.taken);
        w.setActive(false);
        frames(1);
        EXPECT_NE(target(), nullptr) << "in reach once the wall is gone";
        foe.setActive(false);
        frames(1);
    }
}

TEST_F(PlayerEventsTest, OnlyTheFirstOverlapIsExamined) {
    start(WeopenType::Knife, false);
    // The first collider to come live is out of reach, though it overlaps the
    // sphere; the second is well in reach but never looked at.
    enemy("Far", {0, 0, 3.3f});
    Object& near = enemy("Near", {1, 0, 0});
    // The far enemy's near side is at 2.9, inside the sphere of 3, while its position at 3.3 is
    // not. Three frames show that the search does not move on to the second enemy at a later try
    // either.
    frames(3);
    EXPECT_EQ(target(), nullptr);
    (void)near;
}

// Finding and locking take one frame each. The enemy stands along +x while the player starts
// facing +z, so the turn shows as forward().x rising from 0.
TEST_F(PlayerEventsTest, AutoFocusAttacksInTheFrameAfterTheFindAndTurnsThePlayer) {
    start(WeopenType::Knife, true);
    Object& foe = enemy("Foe", {2, 0, 0});
    frames(1);
    ASSERT_EQ(target(), &foe.transform());
    EXPECT_FALSE(events->attacking()) << "found, not yet locked";
    EXPECT_TRUE(heard->canKill.empty());
    frames(1);
    EXPECT_TRUE(events->attacking());
    EXPECT_TRUE(animator->isTriggerSet("attackknife"));
    ASSERT_EQ(heard->canKill.size(), 1u);
    EXPECT_EQ(heard->canKill[0].first, &foe.transform());
    // The announcement carries the reach of the weapon in use, 3 for the knife.
    EXPECT_EQ(heard->canKill[0].second, 3);
    EXPECT_TRUE(SharedFlags::canKill);
    EXPECT_GT(forward().x, 0.7f) << "turned most of the way toward the enemy";
    EXPECT_NEAR(forward().y, 0, 1e-5f);
    frames(3);
    EXPECT_EQ(heard->canKill.size(), 1u) << "a lock is announced once";
}

TEST_F(PlayerEventsTest, WithAutoFocusOffTheKillButtonStartsTheAttack) {
    start(WeopenType::Knife, false);
    Object& foe = enemy("Foe", {2, 0, 0});
    // With auto-focus on, two frames would be enough to lock and attack. After five the target is
    // known but nothing is announced or started.
    frames(5);
    EXPECT_EQ(target(), &foe.transform());
    EXPECT_FALSE(events->attacking());
    EXPECT_FALSE(animator->isTriggerSet("attackknife"));
    EXPECT_NEAR(forward().z, 1, 1e-5f) << "not turned toward the target";
    EXPECT_TRUE(heard->canKill.empty());

    EventController::startKillEvent.raise();
    EXPECT_TRUE(events->attacking());
    EXPECT_TRUE(animator->isTriggerSet("attackknife"));
    // The clip's hit frame takes the target; the player snaps to face it.
    gameSeconds(0.32);
    EXPECT_FALSE(movement->enabled()) << "the knife's hit stops walking";
    EXPECT_NEAR(forward().x, 1, 1e-4f);
    // Brings the time since the press to 0.47 s. The enemy is removed 0.1 s after the hit, so by
    // now both the removal and the attack are over.
    gameSeconds(0.15);
    EXPECT_FALSE(foe.activeSelf());
    EXPECT_FALSE(events->attacking());
}

TEST_F(PlayerEventsTest, ASecondPressDuringAnAttackDoesNothing) {
    start(WeopenType::Knife, false);
    enemy("Foe", {0, 0, 2});
    frames(1);
    EventController::startKillEvent.raise();
    // Without this frame the first press's trigger would still be set, and the last check could
    // not tell it from one set by the second press.
    frames(1);  // the animator takes the trigger
    ASSERT_EQ(animator->currentState(), "Knife");
    EventController::startKillEvent.raise();
    EXPECT_FALSE(animator->isTriggerSet("attackknife"));
}

// Works without an enemy, since Kill() sets the trigger whether or not there is a target. Both
// range fields have to follow the weapon kind within one frame.
TEST_F(PlayerEventsTest, EachWeaponSetsItsTriggerAndReach) {
    struct Case {
        WeopenType kind;
        const char* trigger;
        float reach;
    };
    const Case cases[] = {{WeopenType::Knife, "attackknife", 3},
                          {WeopenType::Disc, "attackdisc", 7},
                          {WeopenType::Butcher, "attackButcher", 3},
                          {WeopenType::ironman, "iron", 7},
                          {WeopenType::gogo, "gogo", 7}};
    start(WeopenType::Knife, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        SharedFlags::weopenType = c.kind;
        frames(1);
        EXPECT_EQ(events->RangeWeopen, c.reach);
        EXPECT_EQ(events->range, c.reach);
        animator->resetTrigger(c.trigger);
        events->Kill();
        EXPECT_TRUE(animator->isTriggerSet(c.trigger));
        // The trigger is withdrawn before the animator can take it, so no clip runs that would end
        // the attack. AttackEnded() is called by hand instead, to leave the next weapon free to
        // start.
        animator->resetTrigger(c.trigger);
        events->AttackEnded();
    }
}

TEST_F(PlayerEventsTest, AKillHandsTheVictimToTheDeathEffectInItsColourThenSwitchesItOff) {
    // The corpse pool of one record.
    auto pool = world.createDetached("Deaths");
    auto& deaths = pool->addComponent<EnnemieDeathController>();
    auto corpse = world.createDetached("Corpse");
    corpse->setActive(false);
    auto& dead = corpse->addComponent<DeadEvent>();
    auto& up = corpse->addComponent<MeshRenderer>();
    up.materials.resize(1);
    up.materials[0].asset = std::make_shared<Material>("Body");
    dead.UP = &up;
    Object& corpseRef = pool->addChild(std::move(corpse));
    // The record ties the corpse to its effect; the last field, statut, turns true once the record
    // has been used for a victim.
    deaths.ennemyDeaths.push_back({&corpseRef, &dead, false});
    world.attachRoot(std::move(pool));

    start(WeopenType::Knife, false);
    Object& foe = enemy("Foe", {0, 0, 2});
    auto& patrol = *foe.getComponent<EnnemiePatrol>();
    patrol.MaterialColor = Color(0.1f, 0.2f, 0.3f, 1);
    frames(1);
    // A null victim stands for the current target, which the frame before has found.
    events->KillEvent(nullptr);
    EXPECT_TRUE(foe.activeSelf()) << "0.1 s later";
    gameSeconds(0.1);
    // One frame more than the 0.1 s delay, so the check does not fall on the very moment of the
    // removal.
    frames(1);
    EXPECT_FALSE(foe.activeSelf());
    EXPECT_TRUE(corpseRef.activeSelf());
    EXPECT_EQ(corpseRef.transform().position(), foe.transform().position());
    EXPECT_EQ(up.material(0)->color(), patrol.MaterialColor);
}

// With one component the colour is that component's, whatever the level. With both, the patrol's
// wins on a normal level and the bonus enemy's on a bonus level. With neither, the victim is still
// switched off but no corpse appears.
TEST_F(PlayerEventsTest, TheVictimsColourComesFromItsKindAndTheLevel) {
    struct Case {
        bool patrol, bonus, bonusLevel;
        int expected;  // 0: none, 1: the patrol's colour, 2: the bonus enemy's
    };
    const Case cases[] = {{true, false, false, 1},
                          {false, true, false, 2},
                          {true, true, false, 1},
                          {true, true, true, 2},
                          {false, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patrol << c.bonus << c.bonusLevel);
        auto pool = world.createDetached("Deaths");
        auto& deaths = pool->addComponent<EnnemieDeathController>();
        auto corpse = world.createDetached("Corpse");
        corpse->setActive(false);
        auto& dead = corpse->addComponent<DeadEvent>();
        auto& up = corpse->addComponent<MeshRenderer>();
        up.materials.resize(1);
        // Starts black, which no victim uses, so in the case without a colour a black corpse
        // proves that nothing was painted.
        up.materials[0].asset = std::make_shared<Material>("Body", Color::black());
        dead.UP = &up;
        Object& corpseRef = pool->addChild(std::move(corpse));
        deaths.ennemyDeaths.push_back({&corpseRef, &dead, false});
        Object& poolRef = world.attachRoot(std::move(pool));

        if (!player)
            start(WeopenType::Knife, false);
        // Raised once the pool and the player are in the world, so that both can hear it, and
        // again for each case so that no earlier level kind carries over.
        EventController::isBonuceLevel.raise(c.bonusLevel);
        // The shipped guard and wanderer; both colours on one object, or
        // neither, only come from a copy given the other's component or a
        // bare object.
        Object& foe = c.patrol  ? enemy("Foe", {0, 0, 2})
                      : c.bonus ? enemy("Foe", {0, 0, 2}, "ennemie_bonus")
                                : world.createObject("Foe");
        if (c.patrol)
            foe.getComponent<EnnemiePatrol>()->MaterialColor = Color(1, 0, 0, 1);
        if (c.bonus && c.patrol)
            foe.addComponent<EnnemeieBonuse>();
        if (c.bonus)
            foe.getComponent<EnnemeieBonuse>()->MaterialColor = Color(0, 0, 1, 1);
        frames(1);
        // The victim is named outright, because the bare object has no collider by which the
        // search could find it.
        events->KillEvent(&foe.transform());
        gameSeconds(0.2);
        EXPECT_FALSE(foe.activeSelf());
        EXPECT_EQ(corpseRef.activeSelf(), c.expected != 0);
        // Indexed by expected: 0 is the untouched black, 1 the patrol's red, 2 the bonus enemy's
        // blue.
        const Color colours[] = {Color::black(), Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
        EXPECT_EQ(up.material(0)->color(), colours[c.expected]);
        // Pool and victim go before the next case builds its own, so a corpse can come from one
        // pool alone. The frame lets the removal finish.
        world.destroy(poolRef);
        world.destroy(foe);
        frames(1);
    }
}

TEST_F(PlayerEventsTest, AVictimStruckTwiceLeavesOneCorpse) {
    auto pool = world.createDetached("Deaths");
    auto& deaths = pool->addComponent<EnnemieDeathController>();
    // Two free records, so that a second corpse would have a place to go. The second record
    // staying unused is what proves the victim was counted once.
    for (int i = 0; i < 2; ++i) {
        auto corpse = world.createDetached("Corpse" + std::to_string(i));
        corpse->setActive(false);
        Object& c = pool->addChild(std::move(corpse));
        deaths.ennemyDeaths.push_back({&c, nullptr, false});
    }
    world.attachRoot(std::move(pool));
    start(WeopenType::Disc, false);
    Object& foe = enemy("Foe", {0, 0, 5});
    foe.addComponent<EnnemiePatrol>();
    frames(1);
    // Two projectiles land on the same enemy in the same moment.
    events->KillEvent(&foe.transform());
    events->KillEvent(&foe.transform());
    // Both strikes have their 0.1 s delay behind them by now, so a second corpse would already
    // show.
    gameSeconds(0.2);
    EXPECT_TRUE(deaths.ennemyDeaths[0].statut);
    EXPECT_FALSE(deaths.ennemyDeaths[1].statut);
}

TEST_F(PlayerEventsTest, TheDefaultWeaponComesWhenNoneIsInUse) {
    // The default weapon comes from the catalogue, so the profile has to be there before the
    // player.
    profile();
    start(WeopenType::none, false);
    gameSeconds(0.2);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::none) << "0.3 s after the player is enabled";
    // Together with the 0.2 s before, this makes 0.35 s and passes the 0.3 s mark.
    gameSeconds(0.15);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Knife);
    EXPECT_EQ(heard->useSkin, 1);
    EXPECT_EQ(catalogueEntry("Knife1").state, SkinState::useIt);
    EXPECT_EQ(events->RangeWeopen, 3);

    // Taken away during play: back in the next late step.
    SharedFlags::weopenType = WeopenType::Disc;
    frames(1);
    EXPECT_EQ(events->RangeWeopen, 7);
    SharedFlags::weopenType = WeopenType::none;
    // A single frame is enough here: the wait of 0.3 s applies when the player is enabled, not
    // when the weapon is lost later.
    frames(1);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Knife);
    EXPECT_EQ(heard->useSkin, 2);
    EXPECT_EQ(events->RangeWeopen, 3);
}

TEST_F(PlayerEventsTest, AWeaponInUseIsKept) {
    profile();
    start(WeopenType::Disc, false);
    // Well past the 0.3 s after which a missing weapon would be replaced; no skin being announced
    // shows that the default was not handed out and then overridden.
    gameSeconds(0.5);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Disc);
    EXPECT_EQ(heard->useSkin, 0);
}

// A press starts an attack even with nobody in reach. It has to end at the hit frame, because a
// press during an attack is ignored and the player could otherwise never strike again.
TEST_F(PlayerEventsTest, AHitThatFindsNobodyEndsTheAttack) {
    start(WeopenType::Knife, false);
    EventController::startKillEvent.raise();
    ASSERT_TRUE(events->attacking());
    gameSeconds(0.6);  // the clip reaches its hit frame with no target
    EXPECT_FALSE(events->attacking());
    // And the next press starts a new attack.
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(1);
    EventController::startKillEvent.raise();
    gameSeconds(0.5);
    EXPECT_FALSE(foe.activeSelf());
}

// The player goes off between the hit and the removal 0.1 s later. The enemy survives, and the
// attack flag must be clear as soon as he is back, which is checked before another frame runs.
TEST_F(PlayerEventsTest, SwitchingThePlayerOffMidAttackDoesNotLockTheNextAttacks) {
    start(WeopenType::Knife, false);
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(1);
    EventController::startKillEvent.raise();
    gameSeconds(0.27);  // hit: the removal is pending
    player->setActive(false);
    frames(10);
    EXPECT_TRUE(foe.activeSelf()) << "the pending removal stopped with the player";
    player->setActive(true);
    EXPECT_FALSE(events->attacking());
}

TEST_F(PlayerEventsTest, WithAutoFocusOffATargetThatLeavesIsForgotten) {
    start(WeopenType::Knife, false);
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(1);
    ASSERT_EQ(target(), &foe.transform());
    // Without a lock there is nothing to end or announce; the next search simply finds nobody and
    // the old target is dropped.
    foe.transform().setPosition({0, 0, 10});
    frames(1);
    EXPECT_EQ(target(), nullptr);
    EventController::startKillEvent.raise();
    gameSeconds(0.6);
    EXPECT_TRUE(foe.activeSelf()) << "the kill button reaches nobody far away";
}

TEST_F(PlayerEventsTest, ALockedTargetLeavingReachEndsTheLock) {
    start(WeopenType::Knife, true);
    animator->setEnabled(false);  // no clip: the attack stays in progress
    Object& foe = enemy("Foe", {0, 0, 2});
    // One frame to find the enemy and one to lock it.
    frames(2);
    ASSERT_TRUE(events->attacking());
    // Half a unit past the reach of 3, so that even the collider's near side, at 3.1, is outside
    // the search sphere.
    foe.transform().setPosition({0, 0, 3.5f});
    frames(1);
    EXPECT_EQ(target(), nullptr);
    EXPECT_FALSE(events->attacking());
    // The first announcement is the lock, the second its end with a null target.
    ASSERT_EQ(heard->canKill.size(), 2u);
    EXPECT_EQ(heard->canKill[1].first, nullptr);
    EXPECT_FALSE(events->announced());
}

TEST_F(PlayerEventsTest, AfterTheWinNothingIsAttackedAndHazardsDoNotKill) {
    start(WeopenType::Knife, true);
    // Raised before the enemy appears, so no lock or attack from earlier is still under way.
    // Auto-focus, the kill button, a direct hit and both hazards are then tried in turn.
    EventController::gameWin.raise();
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(5);
    EXPECT_FALSE(events->attacking());
    EventController::startKillEvent.raise();
    EXPECT_FALSE(events->attacking());
    events->KillEvent(&foe.transform());
    gameSeconds(0.3);
    EXPECT_TRUE(foe.activeSelf());
    EventController::deathWithLaser.raise();
    EventController::deathWithSpike.raise();
    // The spike's loss comes 0.1 s after the hit, so an immediate check would pass even if the
    // level were still going to be lost.
    gameSeconds(0.3);
    EXPECT_EQ(heard->gameLoose, 0);
}

// The laser loses the level at once, the spike after a delay. The first loss does not stop the
// second hazard, so the count reaches 2.
TEST_F(PlayerEventsTest, LaserAndSpikeHitsLoseTheLevel) {
    start(WeopenType::Knife, true);
    auto laser = world.createDetached("LaserBurn");
    laser->setActive(false);
    auto blood = world.createDetached("Blood");
    blood->setActive(false);
    events->LazerParticle = &player->addChild(std::move(laser));
    events->BloodObj = &player->addChild(std::move(blood));

    EventController::deathWithLaser.raise();
    EXPECT_EQ(heard->gameLoose, 1) << "at once";
    EXPECT_TRUE(events->LazerParticle->activeSelf());

    EventController::deathWithSpike.raise();
    EXPECT_TRUE(events->BloodObj->activeSelf());
    EXPECT_EQ(heard->gameLoose, 1);
    gameSeconds(0.12);
    EXPECT_EQ(heard->gameLoose, 2) << "0.1 s after the blood shows";
}

TEST_F(PlayerEventsTest, AnEnemyDownClearsTheTarget) {
    start(WeopenType::Knife, false);
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(1);
    ASSERT_NE(target(), nullptr);
    // The enemy is still active and in reach, so the target is checked before another frame, in
    // which the search could find it again.
    EventController::ennemieDown.raise(nullptr);
    EXPECT_EQ(target(), nullptr);
    (void)foe;
}

TEST_F(PlayerEventsTest, EnablingAnnouncesThePlayer) {
    struct Listener : Component {
        Transform* seen = nullptr;
        void onEnable() override { EventController::setPlayer.join(*this, &Listener::hear); }
        void onDisable() override { EventController::setPlayer.leave(*this, &Listener::hear); }
        void hear(Transform* t) { seen = t; }
    };
    // Has to join before the player is made, because the announcement comes as he is enabled.
    auto& l = world.createObject("Listener").addComponent<Listener>();
    start(WeopenType::Knife, false);
    EXPECT_EQ(l.seen, &player->transform());
}

}  // namespace
}  // namespace sl::game::test
