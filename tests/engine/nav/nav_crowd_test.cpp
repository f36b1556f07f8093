// NavCrowd: agents walking to destinations around solids and each other, and
// what happens to them on failed requests, stops and rebakes.
#include "engine/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "tests/engine/nav/nav_scenes.h"

namespace sl {
namespace {

using nav_test::kWallHalfLength;
using nav_test::kWallHalfThickness;

// NavCrowd is driven directly here, without a world or components. The fixture bakes the wall
// scene, a test builds its crowd on that mesh, adds agents and sets destinations, and runUntil
// then advances time in equal steps while callbacks sample positions and speeds. The crowd works
// on the fixture's mesh, not on one of its own, so a test can rebake or clear it under living
// agents; the crowd takes the change in at its next update. The time step is one sixtieth of a
// second.
constexpr float kDt = 1.0f / 60.0f;

// Steps the crowd until `done` holds, calling `each` after every step.
// Returns the number of steps taken, or -1 when maxSeconds ran out.
int runUntil(NavCrowd& crowd, const std::function<bool()>& done, float maxSeconds,
             const std::function<void()>& each = {}) {
    // 20 seconds come to about 1200 steps. A `done` that always returns false turns the call into
    // a plain wait of maxSeconds, and its -1 is then ignored.
    const int maxSteps = static_cast<int>(maxSeconds / kDt);
    for (int i = 1; i <= maxSteps; ++i) {
        crowd.update(kDt);
        if (each)
            each();
        // Asked after `each`, so the step of arrival is sampled as well.
        if (done())
            return i;
    }
    return -1;
}

class NavCrowdTest : public ::testing::Test {
protected:
    // In SetUp and not in a constructor, where fatal assertions cannot be used. If the bake fails,
    // the test body is not run.
    void SetUp() override { ASSERT_TRUE(mesh.bake(nav_test::wallScene())); }
    NavMesh mesh;
};

TEST_F(NavCrowdTest, ReachesADestinationAroundAWall) {
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.speed = 4.0f;
    NavAgentId agent = crowd.addAgent({0, 0, -5}, params);
    ASSERT_TRUE(crowd.isOnNavMesh(agent));
    const Vec3 goal{0, 0, 5};
    ASSERT_TRUE(crowd.setDestination(agent, goal));
    EXPECT_TRUE(crowd.hasDestination(agent));
    EXPECT_FALSE(crowd.reached(agent));
    // The straight line from z = -5 to z = 5 is 10 long and the way round is longer, so 9.9 is a
    // safe lower bound whichever is reported before the first update.
    EXPECT_GT(crowd.remainingDistance(agent), 9.9f);

    float widest = 0, fastest = 0;
    int steps = runUntil(
        crowd, [&] { return crowd.reached(agent); }, 20.0f,
        [&] {
            Vec3 p = crowd.position(agent);
            widest = std::max(widest, std::fabs(p.x));
            fastest = std::max(fastest, crowd.velocity(agent).length());
            // Never inside the wall or closer to it than most of the radius.
            if (std::fabs(p.x) < kWallHalfLength) {
                // Fails only this callback, not the test function: the walk continues and the
                // failure is still recorded.
                ASSERT_GT(std::fabs(p.z), kWallHalfThickness + 0.3f) << "at x = " << p.x;
            }
        });
    ASSERT_GT(steps, 0) << "never arrived; stopped at x = " << crowd.position(agent).x
                        << " z = " << crowd.position(agent).z;
    EXPECT_LT(distance(crowd.position(agent), goal), 0.1f);
    EXPECT_LE(crowd.remainingDistance(agent), NavCrowd::kArriveDistance + 1e-4f);
    // Proof that it went past an end of the wall rather than through it.
    EXPECT_GT(widest, kWallHalfLength);
    EXPECT_LE(fastest, params.speed + 1e-3f);
    EXPECT_GT(fastest, params.speed * 0.9f);
    EXPECT_FALSE(crowd.pathPartial(agent));
    // Around the wall is at least 16.4 units: it cannot be quicker than that at 4 units/s.
    EXPECT_GT(steps * kDt, 16.4f / params.speed);

    // Once there it holds still.
    runUntil(
        crowd, [] { return false; }, 1.0f);
    // Arrival is reported within kArriveDistance, when the agent may still be moving, so rest is
    // checked only after a further second.
    EXPECT_LT(crowd.velocity(agent).length(), 0.01f);
    EXPECT_LT(distance(crowd.position(agent), goal), 0.1f);
}

TEST_F(NavCrowdTest, SpeedAccelerationAndTurningAreTheAgentsOwn) {
    NavCrowd crowd(mesh);
    NavAgentParams slow, fast;
    slow.speed = 2.0f;
    slow.acceleration = 4.0f;
    slow.angularSpeed = 90.0f;
    fast.speed = 5.0f;
    fast.acceleration = 20.0f;
    // Both walking along +x, facing +z at first, too far apart to meet.
    NavAgentId a = crowd.addAgent({-8, 0, -6}, slow, 0.0f);
    NavAgentId b = crowd.addAgent({-8, 0, 6}, fast, 0.0f);
    // The two lines are 12 units apart and equally long, so the parameters alone decide who
    // arrives first.
    ASSERT_TRUE(crowd.setDestination(a, {8, 0, -6}));
    ASSERT_TRUE(crowd.setDestination(b, {8, 0, 6}));

    float prevSpeed = 0, prevHeading = crowd.heading(a);
    float slowTop = 0, fastTop = 0;
    int aSteps = -1, bSteps = -1, step = 0;
    runUntil(
        crowd, [&] { return aSteps > 0 && bSteps > 0; }, 20.0f,
        [&] {
            ++step;
            float speed = crowd.velocity(a).length();
            // With an acceleration of 4 a step may add at most 4/60, about 0.067. Only gains are
            // limited: braking gives a negative difference and passes.
            EXPECT_LE(speed - prevSpeed, slow.acceleration * kDt + 1e-3f);
            prevSpeed = speed;
            float heading = crowd.heading(a);
            // 90 degrees per second allow 1.5 per step. deltaAngle takes the short way round, so a
            // heading crossing from 359 to 0 does not count as a jump.
            EXPECT_LE(std::fabs(deltaAngle(prevHeading, heading)), slow.angularSpeed * kDt + 1e-3f);
            prevHeading = heading;
            slowTop = std::max(slowTop, speed);
            fastTop = std::max(fastTop, crowd.velocity(b).length());
            // The check for a negative value keeps the first arrival; without it each later step
            // would overwrite the count.
            if (aSteps < 0 && crowd.reached(a))
                aSteps = step;
            if (bSteps < 0 && crowd.reached(b))
                bSteps = step;
        });
    ASSERT_GT(aSteps, 0);
    ASSERT_GT(bSteps, 0);
    EXPECT_NEAR(slowTop, slow.speed, 0.05f);
    EXPECT_NEAR(fastTop, fast.speed, 0.05f);
    // Over 16 units, 5 units/s need about 3.2 seconds and 2 units/s about 8, before starting and
    // braking are added.
    EXPECT_LT(bSteps, aSteps);
    // Both ended up facing their direction of travel (+x, heading 90).
    EXPECT_NEAR(deltaAngle(crowd.heading(a), 90.0f), 0.0f, 2.0f);
    EXPECT_NEAR(deltaAngle(crowd.heading(b), 90.0f), 0.0f, 2.0f);
}

TEST_F(NavCrowdTest, TwoAgentsAvoidEachOther) {
    NavCrowd crowd(mesh);
    NavAgentParams params;
    NavAgentId a = crowd.addAgent({-7, 0, 5}, params);
    NavAgentId b = crowd.addAgent({7, 0, 5}, params);
    ASSERT_TRUE(crowd.setDestination(a, {7, 0, 5}));
    ASSERT_TRUE(crowd.setDestination(b, {-7, 0, 5}));
    float closest = 1e9f, swerve = 0;
    int steps = runUntil(
        crowd, [&] { return crowd.reached(a) && crowd.reached(b); }, 20.0f,
        [&] {
            Vec3 pa = crowd.position(a), pb = crowd.position(b);
            // The minimum is taken over the whole walk, since the final positions alone would look
            // the same had they walked through each other.
            closest = std::min(closest, distance(pa, pb));
            swerve = std::max({swerve, std::fabs(pa.z - 5), std::fabs(pb.z - 5)});
        });
    ASSERT_GT(steps, 0);
    // Head-on on one line: they must step aside rather than pass through.
    EXPECT_GT(closest, 0.9f * (2 * params.radius));
    EXPECT_GT(swerve, 0.3f);
    EXPECT_LT(distance(crowd.position(a), {7, 0, 5}), 0.1f);
    EXPECT_LT(distance(crowd.position(b), {-7, 0, 5}), 0.1f);
}

TEST_F(NavCrowdTest, FailedDestinationKeepsThePreviousOne) {
    NavCrowd crowd(mesh);
    NavAgentId agent = crowd.addAgent({-5, 0, -5});
    const Vec3 goal{5, 0, -5};
    ASSERT_TRUE(crowd.setDestination(agent, goal));
    runUntil(
        crowd, [] { return false; }, 0.5f);
    // Read back from the crowd instead of reusing `goal`, so the later checks compare stored value
    // with stored value.
    const Vec3 kept = crowd.destination(agent);

    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 rejected[] = {
        {50, 0, 50},      // far off the mesh
        {-2, 5, -5},      // high above it
        {inf, inf, inf},  // what a failed sample leaves
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    // Comparisons with NaN are false, so a simple "too far" test would let it through; both it and
    // infinity must be refused without touching the stored destination.
    for (Vec3 target : rejected) {
        SCOPED_TRACE(target.x);
        EXPECT_FALSE(crowd.setDestination(agent, target));
        EXPECT_TRUE(crowd.hasDestination(agent));
        EXPECT_EQ(crowd.destination(agent), kept);
    }
    // The getter could return the old destination while the path was lost; walking on to the goal
    // rules that out.
    ASSERT_GT(runUntil(
                  crowd, [&] { return crowd.reached(agent); }, 10.0f),
              0);
    EXPECT_LT(distance(crowd.position(agent), goal), 0.1f);
}

TEST_F(NavCrowdTest, UnreachableDestinationEndsAtTheNearestReachablePoint) {
    NavMeshInput in = nav_test::openFloor();
    // The island spans x in 12..16, which leaves a gap of 2 units with no link across.
    in.addFloor({14, 0, 0}, 4, 4);  // an island beyond the floor's edge at x = 10
    ASSERT_TRUE(mesh.bake(in));
    // The expected end is sampled from the mesh, not written as x = 10, because the walkable area
    // need not reach the very edge of the floor.
    auto edge = mesh.samplePosition({10, 0, 0}, 1.0f);
    ASSERT_TRUE(edge);
    NavCrowd crowd(mesh);
    NavAgentId agent = crowd.addAgent({0, 0, 0});
    ASSERT_TRUE(crowd.setDestination(agent, {14, 0, 0}));
    // The destination stays on the island as asked, although the path cannot get there.
    EXPECT_NEAR(crowd.destination(agent).x, 14.0f, 0.05f);
    ASSERT_GT(runUntil(
                  crowd, [&] { return crowd.reached(agent); }, 10.0f),
              0);
    // `reached` also becomes true at the end of a partial path, so a caller who cares must ask
    // pathPartial as well.
    EXPECT_TRUE(crowd.pathPartial(agent));
    EXPECT_LT(distance(crowd.position(agent), edge->position), 0.1f);
}

TEST_F(NavCrowdTest, AgentOffTheMeshStaysAndRefusesDestinations) {
    NavCrowd crowd(mesh);
    LogCapture log;
    // The agent gets a valid id even though it has no place on the mesh, so it can be warped onto
    // it later.
    NavAgentId agent = crowd.addAgent({40, 0, 40});
    EXPECT_TRUE(crowd.contains(agent));
    EXPECT_FALSE(crowd.isOnNavMesh(agent));
    EXPECT_TRUE(log.contains("off the navigation mesh"));
    // The target itself is on the mesh; the refusal comes from where the agent stands.
    EXPECT_FALSE(crowd.setDestination(agent, {0, 0, -5}));
    crowd.update(kDt);
    EXPECT_EQ(crowd.position(agent), Vec3(40, 0, 40));
    EXPECT_EQ(crowd.velocity(agent), Vec3());

    // A failed warp changes nothing; a good one puts it on the mesh.
    EXPECT_FALSE(crowd.warp(agent, {60, 0, 0}));
    EXPECT_EQ(crowd.position(agent), Vec3(40, 0, 40));
    ASSERT_TRUE(crowd.warp(agent, {3, 0.5f, -3}));
    EXPECT_TRUE(crowd.isOnNavMesh(agent));
    // The warp asked for y = 0.5 and the agent is set down on the floor.
    EXPECT_NEAR(crowd.position(agent).y, 0.0f, 0.15f);
    EXPECT_TRUE(crowd.setDestination(agent, {3, 0, -6}));
}

TEST_F(NavCrowdTest, StoppedAgentHoldsAndResumes) {
    NavCrowd crowd(mesh);
    NavAgentId agent = crowd.addAgent({-8, 0, -5});
    const Vec3 goal{8, 0, -5};
    ASSERT_TRUE(crowd.setDestination(agent, goal));
    runUntil(
        crowd, [] { return false; }, 1.0f);
    // Makes sure there is motion to stop.
    ASSERT_GT(crowd.velocity(agent).length(), 1.0f);

    crowd.setStopped(agent, true);
    EXPECT_TRUE(crowd.isStopped(agent));
    runUntil(
        crowd, [] { return false; }, 1.0f);  // brake
    // Taken after a second of braking, so the next second must add no movement at all.
    Vec3 held = crowd.position(agent);
    runUntil(
        crowd, [] { return false; }, 1.0f);
    EXPECT_LT(distance(crowd.position(agent), held), 1e-3f);
    EXPECT_LT(crowd.velocity(agent).length(), 1e-3f);
    EXPECT_EQ(crowd.destination(agent), goal);
    EXPECT_FALSE(crowd.reached(agent));
    // The way along z = -5 is clear of the wall, so the distance left equals the straight line.
    EXPECT_NEAR(crowd.remainingDistance(agent), distance(held, goal), 1e-3f);

    // Nothing but the switch is changed: the kept destination is enough to set off again.
    crowd.setStopped(agent, false);
    ASSERT_GT(runUntil(
                  crowd, [&] { return crowd.reached(agent); }, 10.0f),
              0);
    EXPECT_LT(distance(crowd.position(agent), goal), 0.1f);

    crowd.resetPath(agent);
    EXPECT_FALSE(crowd.hasDestination(agent));
    // Zero is also the answer without a destination, so this value alone does not prove an
    // arrival.
    EXPECT_EQ(crowd.remainingDistance(agent), 0.0f);
}

TEST_F(NavCrowdTest, StoppingDistanceEndsTheWalkEarly) {
    NavCrowd crowd(mesh);
    NavAgentParams params;
    params.stoppingDistance = 2.0f;
    NavAgentId agent = crowd.addAgent({-8, 0, -5}, params);
    const Vec3 goal{6, 0, -5};
    ASSERT_TRUE(crowd.setDestination(agent, goal));
    ASSERT_GT(runUntil(
                  crowd, [&] { return crowd.reached(agent); }, 10.0f),
              0);
    // With the goal at x = 6 and a stopping distance of 2, the walk ends near x = 4.
    EXPECT_LE(crowd.remainingDistance(agent), params.stoppingDistance + 1e-3f);
    runUntil(
        crowd, [] { return false; }, 1.0f);
    // It brakes to halt at the stopping distance rather than overshooting it.
    float left = distance(crowd.position(agent), goal);
    EXPECT_LE(left, params.stoppingDistance + 1e-3f);
    // The lower bound allows 0.15 of creeping past the halt point while it brakes.
    EXPECT_GT(left, params.stoppingDistance - 0.15f);
    EXPECT_LT(crowd.velocity(agent).length(), 0.01f);
}

TEST_F(NavCrowdTest, RebakeKeepsAgentsAndDestinations) {
    NavCrowd crowd(mesh);
    NavAgentId agent = crowd.addAgent({-8, 0, -5});
    const Vec3 goal{8, 0, -5};
    ASSERT_TRUE(crowd.setDestination(agent, goal));
    runUntil(
        crowd, [] { return false; }, 1.0f);
    Vec3 before = crowd.position(agent);

    ASSERT_TRUE(mesh.bake(nav_test::openFloor()));  // the wall is gone
    crowd.update(kDt);
    EXPECT_TRUE(crowd.isOnNavMesh(agent));
    // One step at walking speed is short, so this small limit shows the agent was put back where
    // it was and not moved elsewhere.
    EXPECT_LT(distance(crowd.position(agent), before), 0.2f);
    EXPECT_EQ(crowd.destination(agent), goal);
    ASSERT_GT(runUntil(
                  crowd, [&] { return crowd.reached(agent); }, 10.0f),
              0);

    mesh.clear();
    crowd.update(kDt);
    EXPECT_FALSE(crowd.isOnNavMesh(agent));
    // The origin was walkable on the open floor, so the refusal is due to the cleared mesh.
    EXPECT_FALSE(crowd.setDestination(agent, {0, 0, 0}));
}

TEST_F(NavCrowdTest, RemovedIdsStayDead) {
    NavCrowd crowd(mesh);
    NavAgentId first = crowd.addAgent({-5, 0, -5});
    crowd.removeAgent(first);
    EXPECT_FALSE(crowd.contains(first));
    NavAgentId second = crowd.addAgent({5, 0, -5});
    // Slots are used again, so the slot number alone does not identify an agent; whole ids have to
    // be compared.
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_NE(second, first);
    EXPECT_EQ(crowd.agentCount(), 1);
    // The stale id reaches nothing.
    EXPECT_FALSE(crowd.setDestination(first, {0, 0, -8}));
    // Removing through the old id must do nothing, or it would take out the agent that now has the
    // slot.
    crowd.removeAgent(first);
    EXPECT_TRUE(crowd.contains(second));
    EXPECT_FALSE(crowd.hasDestination(second));
    EXPECT_FALSE(crowd.isOnNavMesh(NavAgentId{}));
}

TEST_F(NavCrowdTest, FullCrowdLeavesNewAgentsOffTheMesh) {
    NavCrowd::Settings settings;
    settings.maxAgents = 2;
    NavCrowd crowd(mesh, settings);
    LogCapture log;
    NavAgentId a = crowd.addAgent({-5, 0, -5});
    NavAgentId b = crowd.addAgent({-3, 0, -5});
    // Over the limit of 2, yet it gets an id like any agent off the mesh.
    NavAgentId c = crowd.addAgent({-1, 0, -5});
    EXPECT_TRUE(crowd.isOnNavMesh(a));
    EXPECT_TRUE(crowd.isOnNavMesh(b));
    EXPECT_FALSE(crowd.isOnNavMesh(c));
    EXPECT_TRUE(log.contains("crowd is full"));
    crowd.removeAgent(a);
    // Removing `a` frees a place, and the warp lets the waiting agent take it.
    EXPECT_TRUE(crowd.warp(c, {-1, 0, -5}));
    EXPECT_TRUE(crowd.isOnNavMesh(c));
}

}  // namespace
}  // namespace sl
