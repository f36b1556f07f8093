// The fan geometry of a vision cone against analytic walls: how many rays a
// fan casts, where edge bisection adds points, and when it adds none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/enemies/cone_fan.h"

namespace sl::game {
namespace {

// A ray caster over a wall described by a function of the ray's heading: the
// distance at which a ray of that heading hits, or a negative value for none.
struct HeadingWall {
    std::function<float(float heading)> distanceAt;
    int rays = 0;
    bool operator()(Vec3 origin, Vec3 dir, float length, Vec3& point, float& dst) {
        ++rays;
        const float d = distanceAt(headingOf(dir));
        if (d < 0 || d > length)
            return false;
        point = origin + dir * d;
        dst = d;
        return true;
    }
};

float headingOfPoint(Vec3 origin, Vec3 p) {
    const float h = headingOf(p - origin);
    return h > 180 ? h - 360 : h;
}

ConeShape cone() {
    ConeShape c;
    c.origin = {2, 1, -3};
    c.yaw = 0;
    c.viewAngle = 90;
    c.viewRadius = 10;
    c.meshResolution = 0.5f;
    c.edgeResolveIterations = 6;
    c.edgeDstThreshold = 0.5f;
    return c;
}

TEST(ConeFan, StepCountRoundsHalvesToEven) {
    struct Case {
        float angle, resolution;
        int steps;
    };
    const Case cases[] = {
        {45, 0.5f, 22},                 // 22.5
        {47, 0.5f, 24},                 // 23.5
        {90, 0.5f, 45},  {5, 0.5f, 2},  // 2.5
        {3, 0.5f, 2},                   // 1.5
        {1, 0.5f, 0},                   // 0.5: no fan
        {90, 0.26f, 23},                // 23.4
        {0, 1, 0},       {-10, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fanStepCount(c.angle, c.resolution), c.steps) << c.angle << " x " << c.resolution;
}

TEST(ConeFan, OpenFanCastsStepsPlusOneRaysAcrossTheOpening) {
    HeadingWall open{[](float) { return -1.0f; }};
    std::vector<Vec3> points;
    ConeShape c = cone();
    c.yaw = 30;
    ASSERT_TRUE(fanPoints(c, open, points));
    EXPECT_EQ(open.rays, 46);
    ASSERT_EQ(points.size(), 46u);
    for (const Vec3& p : points)
        EXPECT_NEAR(distance(p, c.origin), 10.0f, 1e-4f);
    EXPECT_NEAR(headingOfPoint(c.origin, points.front()), -15.0f, 1e-3f);
    EXPECT_NEAR(headingOfPoint(c.origin, points.back()), 75.0f, 1e-3f);
}

TEST(ConeFan, FanOfNoStepCastsNothing) {
    HeadingWall open{[](float) { return -1.0f; }};
    std::vector<Vec3> points{Vec3{1, 2, 3}};
    ConeShape c = cone();
    c.viewAngle = 1;
    EXPECT_FALSE(fanPoints(c, open, points));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(open.rays, 0);
}

// Rays left of heading 10 end on a wall at 3 units, the others are free.
HeadingWall wallLeftOfTen() {
    return HeadingWall{[](float h) {
        if (h > 180)
            h -= 360;
        return h < 10.0f ? 3.0f : -1.0f;
    }};
}

TEST(ConeFan, EdgeBetweenWallAndFreeRayAddsBothBisectionPoints) {
    HeadingWall wall = wallLeftOfTen();
    std::vector<Vec3> points;
    const ConeShape c = cone();
    ASSERT_TRUE(fanPoints(c, wall, points));
    // 46 rays and one edge of 6 bisections.
    EXPECT_EQ(wall.rays, 46 + 6);
    ASSERT_EQ(points.size(), 48u);
    // Rays every 2 degrees from -45: the ray at 9 hits, the one at 11 is free.
    const size_t hitRay = (9 + 45) / 2;
    EXPECT_NEAR(headingOfPoint(c.origin, points[hitRay]), 9.0f, 1e-3f);
    const Vec3 a = points[hitRay + 1];
    const Vec3 b = points[hitRay + 2];
    EXPECT_NEAR(distance(a, c.origin), 3.0f, 1e-4f);
    EXPECT_NEAR(distance(b, c.origin), 10.0f, 1e-4f);
    const float step = 2.0f / 64.0f;
    EXPECT_GT(headingOfPoint(c.origin, a), 10.0f - step - 1e-3f);
    EXPECT_LT(headingOfPoint(c.origin, a), 10.0f);
    EXPECT_GE(headingOfPoint(c.origin, b), 10.0f - 1e-3f);
    EXPECT_LT(headingOfPoint(c.origin, b), 10.0f + step + 1e-3f);
    // Then the free ray's own end.
    EXPECT_NEAR(headingOfPoint(c.origin, points[hitRay + 3]), 11.0f, 1e-3f);
}

TEST(ConeFan, ZeroEdgeIterationsAddNothing) {
    HeadingWall wall = wallLeftOfTen();
    std::vector<Vec3> points;
    ConeShape c = cone();
    c.edgeResolveIterations = 0;
    ASSERT_TRUE(fanPoints(c, wall, points));
    EXPECT_EQ(wall.rays, 46);
    EXPECT_EQ(points.size(), 46u);
}

TEST(ConeFan, HitDistancesAreAnEdgeOnlyBeyondTheThreshold) {
    struct Case {
        float nearDst, farDst;
        size_t points;
    };
    // Left of 10 one distance, right of it another: an edge only when they
    // differ by more than 0.5.
    const Case cases[] = {{3.0f, 3.4f, 46}, {3.0f, 3.6f, 48}, {6.0f, 2.0f, 48}};
    for (const Case& k : cases) {
        HeadingWall wall{[k](float h) {
            if (h > 180)
                h -= 360;
            return h < 10.0f ? k.nearDst : k.farDst;
        }};
        std::vector<Vec3> points;
        ASSERT_TRUE(fanPoints(cone(), wall, points));
        EXPECT_EQ(points.size(), k.points) << k.nearDst << " / " << k.farDst;
    }
}

TEST(ConeFan, EdgeSearchComparesWithTheRayItStartedFrom) {
    // A slanted wall: the hit distance grows 0.3 per degree of heading, from
    // 3 at heading 0. Bisecting 0..8 probes 4, 2 (both beyond 0.5 of the
    // starting ray), 1 and 1.5 (within), then 1.75: 3.525 is 0.525 from the
    // starting ray, so it goes to the far side, although it is only 0.075 from
    // the last point found on the near side.
    HeadingWall slope{[](float h) {
        if (h > 180)
            h -= 360;
        return 3.0f + 0.3f * h;
    }};
    ConeShape c = cone();
    c.edgeResolveIterations = 5;
    const ViewCastInfo min = fanViewCast(c, 0.0f, slope);
    const ViewCastInfo max = fanViewCast(c, 8.0f, slope);
    const EdgeInfo edge = fanFindEdge(c, min, max, slope);
    EXPECT_NEAR(headingOfPoint(c.origin, edge.pointA), 1.5f, 1e-3f);
    EXPECT_NEAR(headingOfPoint(c.origin, edge.pointB), 1.75f, 1e-3f);
}

TEST(ConeFan, EdgeSideNeverReachedStaysZero) {
    // Every probe hits further than the threshold from the min ray: only the
    // far side is ever written.
    HeadingWall wall = wallLeftOfTen();
    ConeShape c = cone();
    const ViewCastInfo min = fanViewCast(c, 9.99f, wall);
    const ViewCastInfo max = fanViewCast(c, 30.0f, wall);
    ASSERT_TRUE(min.hit);
    ASSERT_FALSE(max.hit);
    const EdgeInfo edge = fanFindEdge(c, min, max, wall);
    EXPECT_EQ(edge.pointA, Vec3{});
    EXPECT_NEAR(distance(edge.pointB, c.origin), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace sl::game
