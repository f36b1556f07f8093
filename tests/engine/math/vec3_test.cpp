// Vectors: tolerant equality, normalising, the unsigned angle, headings.
#include "engine/math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"
#include "tests/engine/math/math_expect.h"

namespace sl::test {
namespace {

// Vectors and headings go through the math functions as tables of inputs and expected results,
// with the limits probed from both sides. Later tests play the functions off against each other:
// signedAngle against Quat::angleAxis, headingOf against directionFromHeading and a yaw from
// Quat::euler. A sign or axis convention changed in only one of them therefore shows up as a
// mismatch.
TEST(Vec3Equality, EqualWhenSquaredDifferenceIsBelowOneTenBillionth) {
    struct Case {
        Vec3 offset;
        bool equal;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{1e-6f, 0, 0}, true},           // 1e-12
        {{9e-6f, 0, 0}, true},           // 8.1e-11
        {{5e-6f, 5e-6f, 5e-6f}, true},   // 7.5e-11
        {{2e-5f, 0, 0}, false},          // 4e-10
        {{0, 0, -1.1e-5f}, false},       // 1.21e-10
        {{7e-6f, 7e-6f, 7e-6f}, false},  // 1.47e-10: each axis small, the sum is not
        {{0, 1, 0}, false},
    };
    // The base lies away from the origin, so adding an offset rounds it: near 3 a float step is
    // about 2.4e-7. The cases stay far enough from 1e-10 that this does not flip them; -1.1e-5 on
    // z is stored as about 1.097e-5, whose square is still 1.2e-10.
    const Vec3 base{1, 2, 3};
    for (const Case& c : cases) {
        Vec3 other = base + c.offset;
        EXPECT_EQ(base == other, c.equal) << testing::PrintToString(c.offset);
        EXPECT_EQ(base != other, !c.equal) << testing::PrintToString(c.offset);
        EXPECT_EQ(other == base, c.equal) << "symmetric for " << testing::PrintToString(c.offset);
    }
}

TEST(Vec3Equality, ExactEqualityTellsTinyChangesApart) {
    Vec3 a{1, 2, 3};
    // Next to 1 a float step is about 1.2e-7, so 1e-6 survives as roughly eight steps and b really
    // differs from a.
    Vec3 b = a + Vec3{1e-6f, 0, 0};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.exactlyEquals(b));
    EXPECT_TRUE(a.exactlyEquals(Vec3{1, 2, 3}));
}

TEST(Vec3Normalized, UnitLengthOrZeroAtOrBelowOneHundredThousandth) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -7}, {0, 0, -1}},
        {{2e-5f, 0, 0}, {1, 0, 0}},   {{1e-5f, 0, 0}, {0, 0, 0}},          // exactly at the limit
        {{0, 9e-6f, 0}, {0, 0, 0}},   {{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}},  // length 8.7e-6
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 n = c.in.normalized();
        EXPECT_TRUE(vecNear(n, c.out)) << "normalised " << testing::PrintToString(c.in);
        // Dividing {0, 0, 0} by its own length would give NaN; this reports that case apart from a
        // merely wrong value.
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    }
    EXPECT_NEAR(Vec3(1, 2, 3).normalized().length(), 1.0f, 1e-6f);
}

TEST(Vec3AngleBetween, UnsignedDegreesFromTheClampedCosine) {
    struct Case {
        Vec3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {5, 0, 0}, 0},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 2}, {0, 3, -3}, 135},
        {{0, 0, 0}, {1, 0, 0}, 0},           // a zero vector has no angle
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},   // product of lengths 1e-16: below the limit
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},  // 1e-14: above it
        {{1e-3f, 0, 0}, {0, 1e-13f, 0}, 0},  // the product counts, not each length
        {{1, 0, 0}, {0, 1e-14f, 0}, 90},
    };
    for (const Case& c : cases) {
        // For {0, 0, 2} and {0, 3, -3} the dot product is -6 and the lengths multiply to 8.485, so
        // the cosine is -0.707 and the angle 135.
        EXPECT_NEAR(angleBetween(c.from, c.to), c.degrees, 1e-3f)
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
        EXPECT_EQ(angleBetween(c.from, c.to), angleBetween(c.to, c.from));
    }
}

TEST(Vec3AngleBetween, ParallelVectorsGiveZeroNotNaN) {
    // Rounding can push the cosine just past 1; the clamp keeps acos defined.
    for (Vec3 v : {Vec3{0.1f, 0.2f, 0.3f}, Vec3{1.0f / 3, 1.0f / 7, 1.0f / 11},
                   Vec3{123.456f, -0.001f, 7.77f}, Vec3{1e-3f, 1e-3f, 1e-3f}}) {
        // The tolerance is wide because acos is steep near 1: a cosine short by 6e-8 already gives
        // about 0.02 degrees.
        EXPECT_NEAR(angleBetween(v, v), 0.0f, 0.05f) << testing::PrintToString(v);
        EXPECT_NEAR(angleBetween(v, v * 3.0f), 0.0f, 0.05f);
        EXPECT_NEAR(angleBetween(v, -v), 180.0f, 0.05f);
    }
}

TEST(Vec3SignedAngle, MatchesTheTurnOfAngleAxis) {
    const Vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, {0.3f, -1, 0.2f}};
    for (Vec3 axis : axes) {
        // The cross product makes `from` perpendicular to the axis. With a part along the axis,
        // the angle between the two vectors would be smaller than the turn.
        Vec3 from = cross(axis, Vec3{0.7f, 0.1f, 0.4f}).normalized();
        // The turns stay inside -180..180, since 190 degrees ends in the same place as -170.
        for (float deg : {-170.0f, -90.0f, -10.0f, 10.0f, 45.0f, 170.0f}) {
            Vec3 to = Quat::angleAxis(deg, axis) * from;
            EXPECT_NEAR(signedAngle(from, to, axis), deg, 0.01f)
                << deg << " about " << testing::PrintToString(axis);
        }
    }
}

TEST(Vec3MoveTowards, StepsAlongTheLineWithoutOvershoot) {
    EXPECT_TRUE(vecNear(moveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 10}, 4), Vec3{0, 0, 4}));
    // The way is {3, 4, 0}, 5 long, so a step of 2.5 covers half of it. The next case asks for 6
    // and must stop at 5; the last has no length to divide by.
    EXPECT_TRUE(vecNear(moveTowards(Vec3{1, 1, 1}, Vec3{4, 5, 1}, 2.5f), Vec3{2.5f, 3, 1}));
    EXPECT_TRUE(vecNear(moveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 6), Vec3{3, 4, 0}));
    EXPECT_TRUE(vecNear(moveTowards(Vec3{2, 2, 2}, Vec3{2, 2, 2}, 1), Vec3{2, 2, 2}));
}

TEST(Heading, ZeroLooksAlongZAndNinetyAlongX) {
    struct Case {
        float heading;
        Vec3 dir;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0, {0, 0, 1}},    {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}},
        {-90, {-1, 0, 0}}, {45, {h, 0, h}}, {360, {0, 0, 1}},  {135, {h, 0, -h}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(directionFromHeading(c.heading), c.dir)) << c.heading;
        // The same turn as a yaw rotation of the forward axis.
        EXPECT_TRUE(vecNear(Quat::euler(0, c.heading, 0) * Vec3::forward(), c.dir)) << c.heading;
        // Compared as angles, not numbers: {-1, 0, 0} is listed under both 270 and -90.
        EXPECT_TRUE(sameAngle(headingOf(c.dir), c.heading)) << testing::PrintToString(c.dir);
    }
    EXPECT_TRUE(vecNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
}

TEST(Heading, HeadingOfIgnoresHeightAndScaleAndStaysInRange) {
    struct Case {
        Vec3 dir;
        float heading;
    };
    const Case cases[] = {
        {{1, 5, 1}, 45}, {{0, -3, 2}, 0},        {{-4, 0, 0}, 270},     {{-0.0f, 0, 1}, 0},
        {{0, 1, 0}, 0},  {{-1, 0, -1e-7f}, 270}, {{1e-7f, 0, -1}, 180}, {{-1e-7f, 0, -1}, 180},
    };
    for (const Case& c : cases) {
        float r = headingOf(c.dir);
        EXPECT_TRUE(sameAngle(r, c.heading, 1e-3)) << testing::PrintToString(c.dir);
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 360.0f);
        // Negative zero passes the >= 0 check above, so its sign needs a test of its own; the
        // {-0.0f, 0, 1} case aims at it.
        EXPECT_FALSE(std::signbit(r)) << testing::PrintToString(c.dir);
    }
}

TEST(Heading, RoundTripsAroundTheCircle) {
    for (int deg = 0; deg < 360; deg += 15) {
        float back = headingOf(directionFromHeading(static_cast<float>(deg)));
        EXPECT_TRUE(sameAngle(back, deg, 1e-3)) << deg;
    }
}

}  // namespace
}  // namespace sl::test
