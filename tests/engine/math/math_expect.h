// Tolerant comparisons for vectors and rotations in tests, computed in double
// so that they do not lean on the operations under test, and printers so that
// failures show the values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace test {

/// Each component within `tol` of the expected one.
inline ::testing::AssertionResult vecNear(Vec3 actual, Vec3 expected, double tol = 1e-5) {
    double d = std::max({std::fabs(double(actual.x) - expected.x),
                         std::fabs(double(actual.y) - expected.y),
                         std::fabs(double(actual.z) - expected.z)});
    if (d <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " differs from "
                                         << ::testing::PrintToString(expected) << " by " << d;
}

/// The angle in degrees between two rotations (q and -q are the same rotation),
/// from the relative rotation conj(a) * b. Unlike acos of the dot product this
/// stays accurate for nearly equal rotations.
inline double rotationGapDegrees(Quat a, Quat b) {
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double w = aw * bw + ax * bx + ay * by + az * bz;
    double x = aw * bx - ax * bw - (ay * bz - az * by);
    double y = aw * by - ay * bw - (az * bx - ax * bz);
    double z = aw * bz - az * bw - (ax * by - ay * bx);
    return 2.0 * std::atan2(std::sqrt(x * x + y * y + z * z), std::fabs(w)) * 180.0 /
           3.14159265358979323846;
}

/// The same rotation to within `tolDeg` degrees.
inline ::testing::AssertionResult sameRotation(Quat actual, Quat expected, double tolDeg = 0.01) {
    double gap = rotationGapDegrees(actual, expected);
    if (gap <= tolDeg)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is " << gap << " degrees away from "
           << ::testing::PrintToString(expected);
}

/// Unit length to within `tol` (a rotation that does not scale what it turns).
inline ::testing::AssertionResult isUnit(Quat q, double tol = 1e-5) {
    double n =
        std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (std::fabs(n - 1.0) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(q) << " has length " << n;
}

/// Two angles in degrees that name the same direction, within `tol`.
inline ::testing::AssertionResult sameAngle(double actual, double expected, double tol = 1e-3) {
    double d = std::fmod(std::fabs(actual - expected), 360.0);
    d = std::min(d, 360.0 - d);
    if (d <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << d << " degrees from " << expected;
}

}  // namespace test
}  // namespace sl
