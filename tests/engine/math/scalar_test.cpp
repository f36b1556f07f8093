// Scalar helpers: rounding halves to even, angle wrapping and stepping.
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sl::test {
namespace {

// Pins down the edge cases of the scalar helpers: rounding to int, wrapping degrees, signed angle
// differences, and stepping or blending towards a target. Each test feeds literal inputs to one
// helper and compares the result with a value worked out by hand, mostly from a table. Where an
// angle may come back in more than one equivalent form, the result is wrapped before the
// comparison, so those tests also depend on the wrapping helper being right.
TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // 22.5 goes down to 22 while 23.5 goes up to 24; rounding halves away from zero would give 23
    // for the first. 1e6f + 0.5f is exact in a float, so it is a real tie as well.
    const Case cases[] = {
        {22.5f, 22}, {23.5f, 24}, {-0.5f, 0},  {2.4999f, 2}, {0.5f, 0},
        {1.5f, 2},   {2.5f, 2},   {-1.5f, -2}, {-2.5f, -2},  {2.5001f, 3},
        {-2.6f, -3}, {0.0f, 0},   {7.49f, 7},  {-7.51f, -8}, {1e6f + 0.5f, 1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundToInt(c.in), c.out) << "roundToInt(" << c.in << ")";
}

TEST(RoundToInt, NanAndValuesBeyondTheIntRangeSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        float in;
        int out;
    };
    // Converting NaN or an out-of-range float straight to int is undefined in C++, so these need
    // explicit results. 2147483648 is one past the largest int, while 2147483520 is the largest
    // float below it and must convert exactly instead of saturating.
    const Case cases[] = {
        {std::nanf(""), 0},
        {2147483648.0f, kMax},
        {-2147483648.0f, kMin},
        {3e9f, kMax},
        {-3e9f, kMin},
        {INFINITY, kMax},
        {-INFINITY, kMin},
        {2147483520.0f, 2147483520},
        {-2147483520.0f, -2147483520},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundToInt(c.in), c.out) << "roundToInt(" << c.in << ")";
}

TEST(WrapDegrees360, LandsInRangeWithoutNegativeZero) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {0.0f, 0.0f},    {-0.0f, 0.0f},     {360.0f, 0.0f},   {-360.0f, 0.0f},
        {720.0f, 0.0f},  {-720.0f, 0.0f},   {90.0f, 90.0f},   {-90.0f, 270.0f},
        {450.0f, 90.0f}, {-450.0f, 270.0f}, {359.5f, 359.5f}, {-0.0001f, 359.9999f},
        {1e-6f, 1e-6f},
    };
    for (const Case& c : cases) {
        float r = wrapDegrees360(c.in);
        EXPECT_NEAR(r, c.out, 1e-4f) << "wrapDegrees360(" << c.in << ")";
        EXPECT_GE(r, 0.0f) << c.in;
        EXPECT_LT(r, 360.0f) << c.in;
        // The tolerance check above cannot tell -0 from 0, so the sign bit is tested separately.
        EXPECT_FALSE(std::signbit(r)) << "negative zero for " << c.in;
    }
}

TEST(WrapDegrees360, TinyNegativesThatRoundUpTo360StayInRange) {
    // 360 - 1e-6 is not a float: the sum rounds to 360 and must fold to 0.
    for (float v : {-1e-6f, -1e-7f, -1e-20f, -360.00001f}) {
        // The literal -360.00001f is already rounded to -360, since floats there are about 3e-5
        // apart, so it tests an exact negative multiple.
        float r = wrapDegrees360(v);
        EXPECT_GE(r, 0.0f) << v;
        EXPECT_LT(r, 360.0f) << v;
        EXPECT_FALSE(std::signbit(r)) << v;
    }
}

TEST(DeltaAngle, ShortestSignedDifferenceInHalfOpenRange) {
    struct Case {
        float a, b, d;
    };
    // The result is b minus a, folded into (-180, 180]. From 0 to 190 gives 190 - 360 = -170, and
    // a half turn comes out as +180 even from 0 to -180.
    const Case cases[] = {
        {10, 30, 20},   {30, 10, -20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {180, 0, 180}, {0, 540, 180}, {720, 45, 45},  {0, 190, -170},
        {-10, 10, 20},  {45, 45, 0},   {0, 359, -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(deltaAngle(c.a, c.b), c.d, 1e-4f) << "deltaAngle(" << c.a << ", " << c.b << ")";
}

TEST(MoveTowards, StepsByAtMostTheLimitWithoutOvershoot) {
    struct Case {
        float from, to, step, out;
    };
    // The step is a distance and the target sets its direction: 10 towards 0 by 3 gives 7.
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-2, -4, 1, -3}, {0, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowards(c.from, c.to, c.step), c.out)
            << "moveTowards(" << c.from << ", " << c.to << ", " << c.step << ")";
}

TEST(MoveTowardsAngle, TurnsTheShortWayAcrossZero) {
    struct Case {
        float from, to, step, out;
    };
    const Case cases[] = {
        {350, 10, 5, 355},  // forwards across 360
        {10, 350, 5, 5},    // backwards across 0
        {350, 10, 30, 10},  // within reach: lands on the target
        {0, 180, 90, 90},  {90, 90, 10, 90},
    };
    for (const Case& c : cases) {
        float r = moveTowardsAngle(c.from, c.to, c.step);
        // Both sides are wrapped because 370 and 10 name the same direction.
        EXPECT_NEAR(wrapDegrees360(r), wrapDegrees360(c.out), 1e-4f)
            << "moveTowardsAngle(" << c.from << ", " << c.to << ", " << c.step << ")";
    }
}

TEST(LerpAngle, BlendsAlongTheShortArcAndClampsT) {
    // The short arc from 350 to 10 is +20, so halfway is 360, which wraps to 0; a plain blend
    // would give 180.
    EXPECT_NEAR(wrapDegrees360(lerpAngle(350, 10, 0.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(wrapDegrees360(lerpAngle(10, 350, 0.25f)), 5.0f, 1e-4f);
    // T is held to [0, 1]: 2 stops at 90 instead of reaching 180, and -1 stays at 0.
    EXPECT_NEAR(lerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0, 90, -1.0f), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace sl::test
