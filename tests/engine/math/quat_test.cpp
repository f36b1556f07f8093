// Rotations: Euler order and read-back, look and from-to rotations, blends,
// angles between rotations and turning towards one.
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/math_expect.h"

namespace sl::test {
namespace {

TEST(QuatAngleAxis, TurnsRightHandedAboutAnAxisOfAnyLength) {
    struct Case {
        float degrees;
        Vec3 axis, in, out;
    };
    const Case cases[] = {
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {90, {0, 5, 0}, {0, 0, 1}, {1, 0, 0}},  // axis length does not matter
        {90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {-90, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}},
        {180, {0, 1, 0}, {1, 2, 3}, {-1, 2, -3}},
        {120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {360, {0, 1, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::angleAxis(c.degrees, c.axis);
        EXPECT_TRUE(isUnit(q));
        EXPECT_TRUE(vecNear(q * c.in, c.out))
            << c.degrees << " about " << testing::PrintToString(c.axis);
    }
}

TEST(QuatAngleAxis, ZeroAxisIsNoTurnAndStaysUnit) {
    Quat q = Quat::angleAxis(90, Vec3::zero());
    EXPECT_TRUE(isUnit(q));
    EXPECT_TRUE(sameRotation(q, Quat::identity()));
    // Composing with it must not shrink other rotations.
    EXPECT_TRUE(isUnit(q * Quat::euler(10, 20, 30)));
}

TEST(QuatEuler, AppliesRollThenPitchThenYaw) {
    struct Case {
        Vec3 euler, in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw 90 turns forward onto +x
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // positive roll lifts the right side
        // Order: x before y. Pitch leaves +x alone, then yaw takes it to -z;
        // yaw first would take +x to -z and pitch would then lift it to +y.
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        // Order: z before x. Roll takes +x to +y, then pitch takes +y to +z;
        // pitch first would leave +x and roll would then take it to +y.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        // Order: z before y. Roll takes +x to +y, where yaw cannot move it.
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 450, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::euler(c.euler);
        EXPECT_TRUE(isUnit(q));
        EXPECT_TRUE(vecNear(q * c.in, c.out)) << "euler " << testing::PrintToString(c.euler)
                                              << " on " << testing::PrintToString(c.in);
    }
}

TEST(QuatEulerAngles, RoundTripsAwayFromGimbalLock) {
    struct Case {
        Vec3 in;   // angles given to Quat::euler
        Vec3 out;  // angles read back
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 90, 0}, {45, 90, 0}},
        {{300, 200, 100}, {300, 200, 100}},
        {{80, 10, 350}, {80, 10, 350}},
        {{85, 270, 15}, {85, 270, 15}},
        {{275, 359, 1}, {275, 359, 1}},
        {{30, 180, 270}, {30, 180, 270}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{-30, -45, -60}, {330, 315, 300}},  // negatives come back in [0, 360)
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, 720.5f}, {0, 0, 0.5f}},
        // Pitches past the vertical read back as the equivalent triple.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 30, 0}, {0, 210, 180}},
        {{200, 10, 20}, {340, 190, 200}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::euler(c.in);
        Vec3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(sameAngle(e[i], c.out[i], 0.01))
                << "axis " << i << " of " << testing::PrintToString(c.in) << " read back as "
                << testing::PrintToString(e);
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_FALSE(std::signbit(e[i])) << "negative zero in " << testing::PrintToString(e);
        }
        EXPECT_TRUE(sameRotation(Quat::euler(e), q));
    }
}

TEST(QuatEulerAngles, GimbalLockGivesAnEquivalentRotation) {
    const Vec3 cases[] = {
        {90, 30, 0},  {90, 30, 40},   {90, 0, 90},        {270, 10, 20},
        {-90, 0, 45}, {90, 350, 350}, {89.9999f, 45, 10}, {-89.9999f, 200, 100},
    };
    for (Vec3 in : cases) {
        Quat q = Quat::euler(in);
        Vec3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(sameRotation(Quat::euler(e), q, 1e-3))
            << testing::PrintToString(in) << " read back as " << testing::PrintToString(e);
        // Straight up or down: the roll is folded into the yaw.
        if (deltaAngle(in.x, 90) == 0.0f || deltaAngle(in.x, 270) == 0.0f) {
            EXPECT_TRUE(sameAngle(e.z, 0, 0.01)) << testing::PrintToString(e);
        }
        // The pitch is reported as vertical.
        EXPECT_TRUE(sameAngle(e.x, 90, 0.01) || sameAngle(e.x, 270, 0.01))
            << testing::PrintToString(e);
    }
}

TEST(QuatEulerAngles, SteepPitchesNearTheLockStayAccurate) {
    // Close to the vertical but not on it, the pitch is not snapped to 90 and
    // the angles still rebuild the same rotation.
    for (float pitch :
         {80.0f, 88.0f, 89.0f, 89.5f, 89.8f, 89.95f, 89.99f, 270.01f, 270.2f, 271.0f, 272.0f}) {
        Quat q = Quat::euler(pitch, 40, 25);
        Vec3 e = q.eulerAngles();
        EXPECT_TRUE(sameAngle(e.x, pitch, 1e-3))
            << pitch << " read back as " << testing::PrintToString(e);
        EXPECT_TRUE(sameRotation(Quat::euler(e), q, 1e-3)) << pitch;
        if (std::fabs(deltaAngle(pitch, 90)) > 0.1f && std::fabs(deltaAngle(pitch, 270)) > 0.1f) {
            EXPECT_TRUE(sameAngle(e.y, 40, 0.01)) << pitch;
            EXPECT_TRUE(sameAngle(e.z, 25, 0.01)) << pitch;
        }
    }
}

TEST(QuatLookRotation, ForwardAlongTheDirectionUpTowardsUp) {
    struct Case {
        Vec3 forward, up;
        Vec3 expectUp;  // where the rotation sends +y
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {{3, 0, 4}, {0, 2, 0}, {0, 1, 0}},   // neither needs to be unit
        {{1, 1, 0}, {0, 1, 0}, {-h, h, 0}},  // up is bent to stay square to forward
        {{0, -1, 1}, {0, 1, 0}, {0, h, h}}, {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},    // rolled
        {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, -1, 0}, {0, -1, 0}},  // upside down
    };
    for (const Case& c : cases) {
        Quat q = Quat::lookRotation(c.forward, c.up);
        EXPECT_TRUE(isUnit(q));
        EXPECT_TRUE(vecNear(q * Vec3::forward(), c.forward.normalized()))
            << testing::PrintToString(c.forward) << " up " << testing::PrintToString(c.up);
        EXPECT_TRUE(vecNear(q * Vec3::up(), c.expectUp))
            << testing::PrintToString(c.forward) << " up " << testing::PrintToString(c.up);
        // A proper rotation: right = up x forward, no mirroring.
        EXPECT_TRUE(vecNear(q * Vec3::right(), cross(q * Vec3::up(), q * Vec3::forward())));
    }
    EXPECT_TRUE(sameRotation(Quat::lookRotation({1, 0, 0}), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, 0, -1}), Quat::euler(0, 180, 0)));
}

TEST(QuatLookRotation, ZeroForwardIsIdentity) {
    for (Vec3 f : {Vec3{0, 0, 0}, Vec3{1e-6f, 0, 0}, Vec3{0, -1e-7f, 1e-7f}}) {
        EXPECT_TRUE(sameRotation(Quat::lookRotation(f), Quat::identity()))
            << testing::PrintToString(f);
        EXPECT_TRUE(sameRotation(Quat::lookRotation(f, {1, 0, 0}), Quat::identity()));
    }
}

TEST(QuatLookRotation, UpParallelToForwardStillLooksAlongForward) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {
        {{0, 1, 0}, {0, 1, 0}},  {{0, -1, 0}, {0, 1, 0}}, {{0, 0, 5}, {0, 0, 1}},
        {{0, 0, -1}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 0}},  {{0, 3, 0}, {0, 1e-3f, 0}},
        {{1, 1, 1}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::lookRotation(c.forward, c.up);
        EXPECT_TRUE(isUnit(q)) << testing::PrintToString(c.forward);
        EXPECT_TRUE(vecNear(q * Vec3::forward(), c.forward.normalized()))
            << testing::PrintToString(c.forward) << " up " << testing::PrintToString(c.up);
    }
}

TEST(QuatFromToRotation, ShortestTurnOntoTheTarget) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}},     {{0, 0, 1}, {1, 1, 1}},
        {{2, 0, 0}, {0, 0, 3}}, {{1, 2, 3}, {-3, 1, 0.5f}}, {{0, 0, 1}, {0.01f, 0, -1}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_TRUE(isUnit(q));
        EXPECT_TRUE(vecNear(q * c.from.normalized(), c.to.normalized(), 1e-4))
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
        // The shortest turn is exactly the angle between the two.
        EXPECT_NEAR(rotationGapDegrees(q, Quat::identity()), angleBetween(c.from, c.to), 0.05)
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
    }
}

TEST(QuatFromToRotation, OppositeAndEqualDirections) {
    const Vec3 dirs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 2, 3}, {0, 0.001f, -4}};
    for (Vec3 d : dirs) {
        Quat flip = Quat::fromToRotation(d, -d);
        EXPECT_TRUE(isUnit(flip));
        EXPECT_TRUE(vecNear(flip * d.normalized(), -d.normalized(), 1e-4))
            << testing::PrintToString(d);
        EXPECT_NEAR(rotationGapDegrees(flip, Quat::identity()), 180.0, 0.05);
        EXPECT_TRUE(sameRotation(Quat::fromToRotation(d, d * 2.0f), Quat::identity()));
    }
    EXPECT_TRUE(sameRotation(Quat::fromToRotation({0, 0, 0}, {1, 0, 0}), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::fromToRotation({1, 0, 0}, {0, 0, 0}), Quat::identity()));
}

TEST(QuatEquality, SameTurnWhateverTheSign) {
    Quat q = Quat::euler(10, 20, 30);
    EXPECT_TRUE(q == Quat(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(q == Quat::euler(10, 20, 30.01f));
    EXPECT_FALSE(q == Quat::euler(10, 21, 30));
    EXPECT_TRUE(q != Quat::identity());
}

TEST(QuatInverse, UndoesTheTurn) {
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{90, 0, 0}, Vec3{300, 170, 45}}) {
        Quat q = Quat::euler(e);
        EXPECT_TRUE(sameRotation(q * q.inverse(), Quat::identity()));
        Vec3 v{1, -2, 3};
        EXPECT_TRUE(vecNear(q.inverse() * (q * v), v));
    }
    // A quaternion that is not unit length still inverts.
    Quat big{0, 2, 0, 2};
    EXPECT_TRUE(sameRotation(big * big.inverse(), Quat::identity()));
}

TEST(QuatAngleBetween, DegreesBetweenTwoRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    Quat q = Quat::euler(10, 20, 30);
    const Case cases[] = {
        {Quat::identity(), Quat::euler(0, 90, 0), 90},
        {Quat::euler(0, 10, 0), Quat::euler(0, 350, 0), 20},  // the short way round
        {Quat::identity(), Quat::angleAxis(180, {1, 0, 0}), 180},
        {q, Quat(-q.x, -q.y, -q.z, -q.w), 0},
        {q, q * Quat::angleAxis(45, {0, 0, 1}), 45},
        {q, q, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(angleBetween(c.a, c.b), c.degrees, 0.01f);
        EXPECT_NEAR(angleBetween(c.b, c.a), c.degrees, 0.01f);
    }
}

TEST(QuatBlend, LerpAndSlerpTakeTheShorterArc) {
    // 10 and 350 degrees of yaw: their quaternions point to opposite hemispheres.
    Quat a = Quat::angleAxis(10, Vec3::up());
    Quat b = Quat::angleAxis(350, Vec3::up());
    ASSERT_LT(dot(a, b), 0.0f);
    EXPECT_TRUE(sameRotation(lerp(a, b, 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.25f), Quat::angleAxis(5, Vec3::up())));
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(sameRotation(slerp(a, negB, 0.25f), Quat::angleAxis(5, Vec3::up())));
    EXPECT_TRUE(sameRotation(lerp(a, negB, 0.5f), Quat::identity()));
}

TEST(QuatBlend, SlerpTurnsEvenlyAndLerpIsTheNormalisedBlend) {
    Quat a = Quat::identity();
    Quat b = Quat::angleAxis(120, Vec3::up());
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        Quat s = slerp(a, b, t);
        EXPECT_TRUE(isUnit(s));
        EXPECT_TRUE(sameRotation(s, Quat::angleAxis(120 * t, Vec3::up()))) << t;

        // A straight blend of the components, brought back to unit length: it
        // stays on the same arc but does not turn evenly.
        Quat l = lerp(a, b, t);
        EXPECT_TRUE(isUnit(l));
        double yaw = 2.0 * std::atan2(t * b.y, (1 - t) + t * b.w) * 180.0 / 3.14159265358979;
        EXPECT_TRUE(sameRotation(l, Quat::angleAxis(static_cast<float>(yaw), Vec3::up()))) << t;
    }
    // Not uniform: a quarter of the way is visibly short of 30 degrees.
    EXPECT_LT(rotationGapDegrees(lerp(a, b, 0.25f), a), 29.0);
}

TEST(QuatBlend, TIsClamped) {
    Quat a = Quat::euler(0, 30, 0);
    Quat b = Quat::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(lerp(a, b, -1), a));
    EXPECT_TRUE(sameRotation(lerp(a, b, 2), b));
    EXPECT_TRUE(sameRotation(slerp(a, b, -1), a));
    EXPECT_TRUE(sameRotation(slerp(a, b, 2), b));
    // The unclamped form carries on past the end.
    EXPECT_TRUE(sameRotation(slerpUnclamped(a, b, 2), Quat::euler(0, 150, 0)));
}

TEST(QuatBlend, NearlyEqualRotationsStayUnit) {
    Quat a = Quat::euler(10, 20, 30);
    Quat b = Quat::euler(10, 20, 30.5f);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(isUnit(slerp(a, b, t)));
        EXPECT_TRUE(sameRotation(slerp(a, b, t), Quat::euler(10, 20, 30 + 0.5f * t), 0.01)) << t;
    }
}

TEST(QuatRotateTowards, TurnsByAtMostTheStep) {
    struct Case {
        Quat from, to;
        float step;
        Quat expect;
    };
    Quat yaw90 = Quat::angleAxis(90, Vec3::up());
    const Case cases[] = {
        {Quat::identity(), yaw90, 30, Quat::angleAxis(30, Vec3::up())},
        {Quat::identity(), yaw90, 90, yaw90},
        {Quat::identity(), yaw90, 500, yaw90},  // no overshoot
        {Quat::identity(), yaw90, 0, Quat::identity()},
        {yaw90, yaw90, 10, yaw90},
        // 270 degrees of yaw is reached the short way, through -30.
        {Quat::identity(), Quat::angleAxis(270, Vec3::up()), 30, Quat::angleAxis(-30, Vec3::up())},
        {Quat::euler(10, 0, 0), Quat::euler(10, 0, 0) * Quat::angleAxis(60, Vec3::right()), 15,
         Quat::euler(25, 0, 0)},
    };
    for (const Case& c : cases) {
        Quat r = rotateTowards(c.from, c.to, c.step);
        EXPECT_TRUE(isUnit(r));
        EXPECT_TRUE(sameRotation(r, c.expect, 0.02)) << "step " << c.step;
    }
}

}  // namespace
}  // namespace sl::test
