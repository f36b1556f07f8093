// The ordinary enemy: walking its route, the detection countdown and attack,
// its difficulty, and what it reports when it is switched off.
#include <gtest/gtest.h>

#include "tests/game/enemies/enemy_world.h"
#include "tests/support/assert_capture.h"

namespace sl::game::test {
namespace {

// The tests drive the enemy through bus events and direct `DetectPlayer` calls, then step game
// time and read the outcome from `bus`. As a member of the derived fixture, `bus` is gone before
// the world is torn down.
class EnnemiePatrolTest : public EnemyWorld {
protected:
    /// A started enemy that knows the player.
    EnemyParts seeingEnemy(EnemyDiffuclty difficulty = EnemyDiffuclty::Hard) {
        // The enemy must exist before `setPlayer` and `gameStart` are raised, since it learns of
        // both from these events.
        EnemyParts e = enemy({0, 0, 0}, 0, difficulty);
        thePlayer = &player({0, 1, 20});
        EventController::setPlayer.raise(&thePlayer->transform());
        startGame();
        return e;
    }
    // The caller has to keep the returned handle: `sendPath` carries only a raw pointer, and the
    // enemy refuses a route that no shared handle owns. An enemy takes the route only if `id`
    // equals its `EnnemieId`.
    std::shared_ptr<Pathe> route(int id, std::vector<Vec3> at, bool alive = true) {
        auto p = std::make_shared<Pathe>();
        p->idEnnemie = id;
        p->isAlive = alive;
        for (Vec3 v : at)
            p->Points.emplace_back(&point(v));
        return p;
    }

    BusLog bus;
    Object* thePlayer = nullptr;
};

// Difficulty is applied when the component is enabled, so each case switches it off, resets the
// time and the cone, and switches it on again.
TEST_F(EnnemiePatrolTest, DifficultySetsTheDetectionTimeAndTheCone) {
    struct Case {
        EnemyDiffuclty difficulty;
        float timeTodetect;
        bool coneSearches;
    };
    const Case cases[] = {{EnemyDiffuclty::None, 0.5f, true},
                          {EnemyDiffuclty::Basic, 2.0f, false},   // left as authored
                          {EnemyDiffuclty::Meduim, 0.3f, false},  // the blinking starts off
                          {EnemyDiffuclty::Hard, 0.3f, true},
                          {EnemyDiffuclty::VeryHard, 0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        EnemyParts e = enemy({0, 0, 0}, 0, c.difficulty);
        // Re-enable with an authored time, as a level loads it.
        e.patrol->setEnabled(false);
        e.patrol->timeTodetect = 2.0f;
        // The cone is switched on first, so finding it off afterwards shows that enabling the
        // patrol did it.
        e.view->setEnabled(true);
        e.patrol->setEnabled(true);
        EXPECT_FLOAT_EQ(e.patrol->timeTodetect, c.timeTodetect);
        EXPECT_EQ(e.view->enabled(), c.coneSearches);
        // The settings panel overrides every difficulty.
        EventController::sendSettingData.raise(4, 1.25f, true, false);
        EXPECT_FLOAT_EQ(e.patrol->timeTodetect, 1.25f);
        // The enemy is removed, with a frame to finish the removal, so that the next case starts
        // without it.
        world.destroy(*e.root);
        frames(1);
    }
}

// One cycle lasts 6.5 s: hidden for 4, shown without searching for 0.5, searching for 2. The
// changes fall at 4.0, 4.5, 6.5, 10.5 and 11.0, and the probes sit about 0.1 s to either side. The
// game is never started, so the blinking does not wait for it.
TEST_F(EnnemiePatrolTest, MeduimConeBlinksOffFourSecondsShowsHalfASecondBeforeSearching) {
    EnemyParts e = enemy({0, 0, 0}, 0, EnemyDiffuclty::Meduim);
    struct Probe {
        double at;
        bool fieldShown, searching;
    };
    const Probe probes[] = {{0.1, false, false}, {3.9, false, false}, {4.1, true, false},
                            {4.6, true, true},   {6.4, true, true},   {6.6, false, false},
                            {10.6, true, false}, {11.1, true, true}};
    double now = 0;
    for (const Probe& p : probes) {
        gameSeconds(p.at - now);
        now = p.at;
        SCOPED_TRACE(p.at);
        EXPECT_EQ(e.field->activeSelf(), p.fieldShown);
        EXPECT_EQ(e.view->enabled(), p.searching);
    }
}

// A countdown that ends while the cone is hidden neither attacks nor clears `startDetect`. That
// flag then keeps the next search from ending until a report of no player clears it.
TEST_F(EnnemiePatrolTest, MeduimCountdownCutByTheBlinkingNeverAttacksAndHoldsTheNextCycle) {
    EnemyParts e = seeingEnemy(EnemyDiffuclty::Meduim);  // 0.3 s
    gameSeconds(6.4);                                    // searching since 4.5
    ASSERT_TRUE(e.view->enabled());
    e.patrol->DetectPlayer(&thePlayer->transform());
    // At 6.5 the cone goes off; its countdown ends at 6.7 with the cone hidden.
    gameSeconds(0.5);
    EXPECT_FALSE(e.field->activeSelf());
    EXPECT_EQ(bus.losses, 0);
    EXPECT_TRUE(e.patrol->startDetect());
    // Searching again from 11.0; the stale countdown flag holds the cycle.
    gameSeconds(5.6);  // 12.5
    EXPECT_TRUE(e.view->enabled());
    EXPECT_EQ(bus.losses, 0);
    // Without the hold this search would have ended at 13.0. Clearing the flag at 12.5 gives it a
    // full 2 s from there, so the cone is still on at 14.4 and off at 14.6.
    e.patrol->DetectPlayer(nullptr);
    gameSeconds(1.9);
    EXPECT_TRUE(e.view->enabled());
    gameSeconds(0.2);
    EXPECT_FALSE(e.view->enabled());
}

TEST_F(EnnemiePatrolTest, PlayerSeenForTheWholeDetectionTimeIsAttackedOnce) {
    EnemyParts e = seeingEnemy();  // 0.3 s
    e.patrol->DetectPlayer(&thePlayer->transform());
    gameSeconds(0.25);
    EXPECT_EQ(bus.losses, 0);
    // Further sightings do not restart a running countdown.
    e.patrol->DetectPlayer(&thePlayer->transform());
    // This reaches 0.35 s after the first sighting. Had the second sighting at 0.25 restarted the
    // countdown, the attack would come only at 0.55.
    gameSeconds(0.1);
    EXPECT_EQ(bus.losses, 1);
    EXPECT_FALSE(e.patrol->startDetect());
    gameSeconds(1);
    EXPECT_EQ(bus.losses, 1);
}

// A null report cancels the running countdown instead of pausing it. The first would have ended at
// 0.3 s; the second starts at 0.2 and ends at 0.5, between the checks at 0.45 and 0.55.
TEST_F(EnnemiePatrolTest, OneScanWithoutThePlayerRestartsTheFullCountdown) {
    EnemyParts e = seeingEnemy();  // 0.3 s
    Transform* p = &thePlayer->transform();
    e.patrol->DetectPlayer(p);
    gameSeconds(0.2);
    e.patrol->DetectPlayer(nullptr);
    e.patrol->DetectPlayer(p);
    gameSeconds(0.25);  // 0.45 s after the first sighting
    EXPECT_EQ(bus.losses, 0);
    gameSeconds(0.1);  // 0.35 s after the second
    EXPECT_EQ(bus.losses, 1);
}

TEST_F(EnnemiePatrolTest, ZeroDetectionTimeAttacksInTheNextFrame) {
    EnemyParts e = seeingEnemy();
    // The setting is sent after the enemy is enabled, because enabling it sets the time from the
    // difficulty, here 0.3 s.
    EventController::sendSettingData.raise(4, 0.0f, true, false);
    e.patrol->DetectPlayer(&thePlayer->transform());
    // Even with no time to wait, the attack is not raised from inside `DetectPlayer`.
    EXPECT_EQ(bus.losses, 0);
    frames(1);
    EXPECT_EQ(bus.losses, 1);
}

// Both conditions are checked when the countdown ends, so each block waits 0.5 s, well past the
// 0.3 s it takes.
TEST_F(EnnemiePatrolTest, CountdownNeedsTheConeShownAndTheReportStillThePlayer) {
    {
        EnemyParts e = seeingEnemy();
        e.patrol->DetectPlayer(&thePlayer->transform());
        e.field->setActive(false);
        gameSeconds(0.5);
        EXPECT_EQ(bus.losses, 0);
        // Both blocks share one `bus`, so the first enemy must go before it can add a loss to the
        // second block.
        world.destroy(*e.root);
    }
    {
        // Some other transform reported: no attack.
        EnemyParts e = seeingEnemy();
        Transform& other = point({1, 1, 1});
        e.patrol->DetectPlayer(&other);
        gameSeconds(0.5);
        EXPECT_EQ(bus.losses, 0);
    }
}

// The position is compared exactly: from the sighting on, the enemy may not move at all.
TEST_F(EnnemiePatrolTest, SeeingThePlayerStopsTheWalk) {
    EnemyParts e = seeingEnemy();
    auto r = route(0, {{0, 0, 0}, {0, 0, 10}});
    EventController::sendPath.raise(r.get());
    frames(10);
    const Vec3 before = e.root->transform().position();
    EXPECT_GT(before.z, 0.1f);
    e.patrol->DetectPlayer(&thePlayer->transform());
    frames(10);
    EXPECT_EQ(e.root->transform().position(), before);
}

// Receiving the route already aims the enemy at waypoint 1, as it stands on waypoint 0. Each
// change of `indexPoint` is recorded once, which gives 1, 2, 0, 1 for a full round.
TEST_F(EnnemiePatrolTest, WalksTheRouteFromTheSecondWaypointAndWraps) {
    EnemyParts e = enemy({0, 0, 0});
    e.patrol->speed = 5;
    auto r = route(0, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    EventController::sendPath.raise(r.get());
    EXPECT_EQ(e.patrol->target.get(), r->Points[1].get());
    frames(30);
    EXPECT_EQ(e.root->transform().position(), Vec3{}) << "nobody walks before the start";
    startGame();
    std::vector<int> visited;
    // The round is about 13.7 units, under 3 s at speed 5; the frame limit only keeps a stuck
    // enemy from hanging the test.
    for (int i = 0; i < 60 * 10 && visited.size() < 4; ++i) {
        frames(1);
        if (visited.empty() || visited.back() != e.patrol->indexPoint)
            visited.push_back(e.patrol->indexPoint);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    // Only the heading turns.
    const Vec3 euler = e.root->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

// `loose` lives on the stack with no shared handle, so the enemy could not keep it alive. It
// reports the error and keeps its earlier route and its empty target.
TEST_F(EnnemiePatrolTest, ARouteNoHandleOwnsIsRefusedNotLent) {
    EnemyParts e = enemy({0, 0, 0});
    Pathe loose;
    loose.Points = {&point({0, 0, 0}), &point({0, 0, 4})};
    const std::shared_ptr<Pathe> authored = e.patrol->pathe;
    {
        // The capture covers just the raise that is expected to fail its check.
        sl::test::AssertCapture checks;
        EventController::sendPath.raise(&loose);
        EXPECT_TRUE(checks.contains("patrol route")) << "the programmer error is reported";
    }
    EXPECT_EQ(e.patrol->pathe, authored) << "no handle that could outlive the record";
    EXPECT_EQ(e.patrol->target.get(), nullptr);
}

TEST_F(EnnemiePatrolTest, RoutesForOtherNumbersAreIgnored) {
    EnemyParts e = enemy({0, 0, 0});
    e.patrol->EnnemieId = 3;
    auto other = route(2, {{0, 0, 0}, {0, 0, 4}});
    EventController::sendPath.raise(other.get());
    EXPECT_EQ(e.patrol->target.get(), nullptr);
    EXPECT_NE(e.patrol->pathe, other);
}

// The route's number matches, so it is the empty list that is tested, first for a walking enemy
// and then for a task enemy. The 3.5 s run past the 3 s pause, after which a task enemy would pick
// its next waypoint.
TEST_F(EnnemiePatrolTest, RouteWithoutWaypointsLeavesTheEnemyStanding) {
    EnemyParts e = enemy({0, 0, 0});
    e.patrol->EnnemieId = -1;
    startGame();
    auto empty = route(-1, {});
    EventController::sendPath.raise(empty.get());
    e.patrol->IsTask = true;
    EventController::sendPath.raise(empty.get());
    gameSeconds(3.5);
    EXPECT_EQ(e.patrol->target.get(), nullptr);
    EXPECT_EQ(e.root->transform().position(), Vec3{});
}

// The pause also comes before the first walk, so there is no target at 2.9 s and waypoint 1 is the
// target at 3.1 s. The 3 units take 0.3 s at speed 10, so by 4.1 s the enemy is in its second
// pause.
TEST_F(EnnemiePatrolTest, TaskEnemyStandsThreeSecondsAtEveryWaypoint) {
    EnemyParts e = enemy({0, 0, 0});
    e.patrol->IsTask = true;
    e.patrol->speed = 10;
    auto r = route(0, {{0, 0, 0}, {0, 0, 3}});
    EventController::sendPath.raise(r.get());
    startGame();
    gameSeconds(2.9);
    EXPECT_EQ(e.patrol->target.get(), nullptr);
    EXPECT_EQ(e.root->transform().position(), Vec3{});
    gameSeconds(0.2);
    EXPECT_EQ(e.patrol->target.get(), r->Points[1].get());
    gameSeconds(1.0);  // arrived: the next pause
    EXPECT_EQ(e.patrol->target.get(), nullptr);
    EXPECT_TRUE(e.patrol->startEneum());
}

TEST_F(EnnemiePatrolTest, SwitchedOffAfterTheStartReportsItsDeathAndItsRouteDies) {
    EnemyParts e = enemy({0, 0, 0});
    auto r = route(0, {{0, 0, 0}, {0, 0, 4}});
    EventController::sendPath.raise(r.get());
    startGame();
    e.root->setActive(false);
    ASSERT_EQ(bus.downs.size(), 1u);
    EXPECT_EQ(bus.downs[0], e.patrol);
    EXPECT_FALSE(r->isAlive);
    ASSERT_FALSE(bus.kills.empty());
    // The last `canKill` carries null, which withdraws the dead enemy as the player's target.
    EXPECT_EQ(bus.kills.back(), nullptr);
}

TEST_F(EnnemiePatrolTest, SwitchedOffBeforeTheStartReportsNothingAndKeepsItsRoute) {
    EnemyParts e = enemy({0, 0, 0});
    auto r = route(0, {{0, 0, 0}, {0, 0, 4}});
    EventController::sendPath.raise(r.get());
    e.root->setActive(false);
    EXPECT_TRUE(bus.downs.empty());
    EXPECT_TRUE(r->isAlive);
}

// Destroying the object also switches it off, yet it must not count as a kill. The extra frame
// lets the removal finish before the checks.
TEST_F(EnnemiePatrolTest, GoingWithItsSceneIsNoDeath) {
    EnemyParts e = enemy({0, 0, 0});
    auto r = route(0, {{0, 0, 0}, {0, 0, 4}});
    EventController::sendPath.raise(r.get());
    startGame();
    world.destroy(*e.root);
    frames(1);
    EXPECT_TRUE(bus.downs.empty());
    EXPECT_TRUE(r->isAlive);
}

// `canKill` with the enemy's own transform shows the marker and fills `targetPlayer` with the
// player known from `setPlayer`; null undoes both. The marker starts hidden, so the first check
// shows a real change.
TEST_F(EnnemiePatrolTest, MarkerFollowsThePlayersTarget) {
    EnemyParts e = seeingEnemy();
    Object& bodyObject = world.createObject("Body");
    auto& body = bodyObject.addComponent<MeshRenderer>();
    e.patrol->BodyRendered = &body;
    Object& marker = world.createObject("Marker");
    marker.setActive(false);
    e.patrol->ParticulePortal = &marker;
    e.patrol->focuseToPlayer = true;
    EventController::canKill.raise(&e.root->transform(), 3);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(e.patrol->targetPlayer.get(), &thePlayer->transform());
    EventController::canKill.raise(nullptr, 0);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(e.patrol->targetPlayer.get(), nullptr);
    EXPECT_FALSE(e.patrol->focuseToPlayer) << "lost once the player targets another";
}

}  // namespace
}  // namespace sl::game::test
