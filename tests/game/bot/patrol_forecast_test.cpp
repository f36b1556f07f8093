// The built-in player's forecast of a patrol's walk: a right-about turn at a
// patrol's end is forecast both ways round (the patrol's own turn goes
// whichever way its heading's last bits say), a gentler one only its own way,
// and a pause ends when it is told to and no sooner.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/bot/patrol_forecast.h"

namespace sl::game {
namespace {

/// Walking east (heading 90) along z = 0, 0.5 short of its waypoint at x = 0;
/// the next waypoint lies at `next`.
PatrolForecast eastbound(Vec3 next) {
    PatrolForecast f;
    f.position = {-0.5f, 0, 0};
    f.eyeOffset = {0, 1.2f, 0};
    f.yaw = 90;
    f.speed = 1.4f;
    f.route = {{0, 0, 0}, next};
    f.index = 0;
    f.goal = f.route[0];
    f.walking = true;
    return f;
}

float lowest(const PatrolForecast::Poses& p) {
    float m = 1e9f;
    for (const auto& [eye, yaw] : p)
        m = std::min(m, yaw);
    return m;
}

float highest(const PatrolForecast::Poses& p) {
    float m = -1e9f;
    for (const auto& [eye, yaw] : p)
        m = std::max(m, yaw);
    return m;
}

TEST(PatrolForecast, ARightAboutTurnIsForecastBothWaysRoundAndAGentleOneOnlyItsOwn) {
    struct Case {
        const char* what;
        Vec3 next;
        size_t walks;
    };
    const Case cases[] = {
        {"back the way it came", {-6, 0, 0}, 2},
        {"back and a little north", {-6, 0, 0.3f}, 2},
        {"a quarter turn north", {0, 0, 6}, 1},
        {"on east", {6, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto walks = eastbound(c.next).walks(1.5f, 0.05f);
        ASSERT_EQ(walks.size(), c.walks);
        for (const auto& w : walks) {
            ASSERT_FALSE(w.empty());
            EXPECT_FLOAT_EQ(w.front().second, 90) << "starts at its heading now";
            EXPECT_FLOAT_EQ(w.front().first.y, 1.2f) << "the eye, not the feet";
        }
        if (c.walks == 2) {
            // One way round passes north (heading toward 0), the other south
            // (toward 180): both sides of its beat are swept.
            const bool firstNorth = lowest(walks[0]) < 45;
            const auto& north = firstNorth ? walks[0] : walks[1];
            const auto& south = firstNorth ? walks[1] : walks[0];
            EXPECT_LT(lowest(north), 45);
            EXPECT_GT(highest(south), 135);
            EXPECT_GE(lowest(south), 89.9f) << "the south way never faces north";
        }
    }
}

TEST(PatrolForecast, APauseEndsWhenToldAndThePatrolHeadsForItsNextWaypoint) {
    struct Case {
        double resumeIn;
        float movesFrom;  // seconds; past the look-ahead when it never moves
    };
    const Case cases[] = {{-1, 10}, {0, 0}, {0.4, 0.4}, {0.8, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "resume in " << c.resumeIn);
        PatrolForecast f;
        f.position = {0, 0, 0};
        f.yaw = 0;
        f.speed = 1.5f;
        f.route = {{0, 0, 0}, {4, 0, 0}};
        f.index = 0;
        f.walking = false;  // standing at its waypoint, paused
        f.goal = f.position;
        f.resumeIn = c.resumeIn;
        const auto walks = f.walks(1.2f, 0.05f);
        ASSERT_FALSE(walks.empty());
        for (size_t k = 0; k < walks.front().size(); ++k) {
            const float t = static_cast<float>(k) * 0.05f;
            const Vec3 eye = walks.front()[k].first;
            if (t <= c.movesFrom + 1e-4f) {
                EXPECT_NEAR(eye.x, 0, 1e-5) << "moved at " << t << " s, still paused";
            } else if (t > c.movesFrom + 0.1f) {
                EXPECT_GT(eye.x, 0) << "still at " << t << " s: heads east for the next waypoint";
            }
        }
    }
}

}  // namespace
}  // namespace sl::game
