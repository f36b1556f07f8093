// Matrices: translation-rotation-scale, products, and the inverse.
#include "engine/math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/math_expect.h"

namespace sl::test {
namespace {

// Checks 4x4 matrices built from translation, rotation and scale, their products and inverses, and
// the two projection builders. Expected points come from quaternion and vector arithmetic, so the
// matrix code is not compared with itself there. The pose and point tables are shared by several
// tests, and a new row must suit each of them. Whole matrices are compared element by element
// through one helper, which reports the first mismatch.
struct Pose {
    Vec3 t;
    Vec3 euler;
    Vec3 s;
};

// Each scale component must be nonzero, because the inverse test runs over this table too: a
// flattened pose has no inverse, so its product could not come out as identity.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
    {{-4, 0.5f, 9}, {30, 200, 10}, {1, 3, 0.5f}},
    {{100, -50, 25}, {275, 10, 300}, {0.25f, 0.25f, 4}},
    {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}},  // mirrored
};

const Vec3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, -2, 7}, {-0.5f, 10, 0.25f}};

// Stops at the first element further apart than `tol` and writes `why` only then, so `why` must
// not be null. A `tol` of 0 asks for equal values.
bool matNear(const Mat4& a, const Mat4& b, float tol, std::string* why) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tol) {
            *why = "element " + std::to_string(i) + ": " + std::to_string(a.m[i]) + " vs " +
                   std::to_string(b.m[i]);
            return false;
        }
    }
    return true;
}

TEST(Mat4Trs, ScalesThenRotatesThenTranslates) {
    for (const Pose& p : kPoses) {
        Quat r = Quat::euler(p.euler);
        Mat4 m = Mat4::trs(p.t, r, p.s);
        for (Vec3 v : kPoints) {
            // For the second pose, the point (1, 0, 0) scales to (2, 0, 0), yaw 90 turns it to (0,
            // 0, -2), and the translation brings it to (1, 2, 1).
            EXPECT_TRUE(vecNear(m.transformPoint(v), p.t + r * scale(p.s, v), 1e-4))
                << "pose " << testing::PrintToString(p.t) << " point " << testing::PrintToString(v);
            // A vector ignores the translation.
            EXPECT_TRUE(vecNear(m.transformVector(v), r * scale(p.s, v), 1e-4));
        }
    }
}

TEST(Mat4Trs, ColumnMajorWithTranslationInTheLastColumn) {
    Mat4 m = Mat4::trs({7, 8, 9}, Quat::identity(), {1, 2, 3});
    EXPECT_FLOAT_EQ(m.at(0, 3), 7);
    EXPECT_FLOAT_EQ(m.at(1, 3), 8);
    EXPECT_FLOAT_EQ(m.at(2, 3), 9);
    // Column 3, row 0 lies at 3 * 4 + 0 = 12 in the flat array.
    EXPECT_FLOAT_EQ(m.m[12], 7);
    EXPECT_FLOAT_EQ(m.at(1, 1), 2);
    EXPECT_FLOAT_EQ(m.at(3, 3), 1);
    EXPECT_FLOAT_EQ(m.at(3, 0), 0);
}

TEST(Mat4Product, AppliesTheRightOperandFirst) {
    Mat4 parent = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {2, 2, 2});
    Mat4 child = Mat4::trs({0, 1, 1}, Quat::euler(45, 0, 0), {1, 1, 3});
    Mat4 both = parent * child;
    // The origin, for example, goes through the child to (0, 1, 1), then the parent doubles, turns
    // and shifts it to (12, 2, 0).
    for (Vec3 v : kPoints)
        EXPECT_TRUE(
            vecNear(both.transformPoint(v), parent.transformPoint(child.transformPoint(v)), 1e-4));
    std::string why;
    EXPECT_TRUE(matNear(Mat4::identity() * child, child, 0, &why)) << why;
    EXPECT_TRUE(matNear(child * Mat4::identity(), child, 0, &why)) << why;
}

TEST(Mat4Inverse, UndoesEveryPose) {
    for (const Pose& p : kPoses) {
        Mat4 m = Mat4::trs(p.t, Quat::euler(p.euler), p.s);
        Mat4 inv = m.inverse();
        std::string why;
        EXPECT_TRUE(matNear(inv * m, Mat4::identity(), 1e-4f, &why))
            << why << " for pose at " << testing::PrintToString(p.t);
        EXPECT_TRUE(matNear(m * inv, Mat4::identity(), 1e-4f, &why)) << why;
        for (Vec3 v : kPoints) {
            EXPECT_TRUE(vecNear(inv.transformPoint(m.transformPoint(v)), v, 1e-4));
            // Here the inverse runs first. With scale 0.25 and a translation of 100, intermediate
            // coordinates reach the hundreds, so rounding needs a wider tolerance.
            EXPECT_TRUE(vecNear(m.transformPoint(inv.transformPoint(v)), v, 1e-3));
        }
    }
}

// A perspective matrix takes w from z, so an inverse that assumed a bottom row of 0, 0, 0, 1 would
// fail here.
TEST(Mat4Inverse, InvertsAProjection) {
    Mat4 proj = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 100);
    std::string why;
    EXPECT_TRUE(matNear(proj.inverse() * proj, Mat4::identity(), 1e-4f, &why)) << why;
    Mat4 ortho = Mat4::orthographic(-8, 8, -4.5f, 4.5f, 0.1f, 50);
    EXPECT_TRUE(matNear(ortho.inverse() * ortho, Mat4::identity(), 1e-4f, &why)) << why;
}

TEST(Mat4Inverse, SingularGivesIdentity) {
    std::string why;
    // The zero y scale collapses space onto a plane, which cannot be undone.
    Mat4 flat = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 0, 1});
    EXPECT_TRUE(matNear(flat.inverse(), Mat4::identity(), 0, &why)) << why;
    Mat4 zero;
    for (float& v : zero.m)
        v = 0;
    EXPECT_TRUE(matNear(zero.inverse(), Mat4::identity(), 0, &why)) << why;
}

TEST(Mat4Projection, MapsNearAndFarToTheClipRange) {
    // Camera space looks down -z; depth comes out in [-1, 1] after the divide.
    auto clipZ = [](const Mat4& m, Vec3 p) {
        // Multiplies rows 2 and 3 by (x, y, z, 1) by hand, keeping w for the divide.
        float z = m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3);
        float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
        return z / w;
    };
    Mat4 proj = Mat4::perspective(60, 1.5f, 0.5f, 200);
    EXPECT_NEAR(clipZ(proj, {0, 0, -0.5f}), -1.0f, 1e-4f);
    EXPECT_NEAR(clipZ(proj, {0, 0, -200}), 1.0f, 1e-4f);
    Mat4 ortho = Mat4::orthographic(-1, 1, -1, 1, 2, 10);
    EXPECT_NEAR(clipZ(ortho, {0, 0, -2}), -1.0f, 1e-5f);
    EXPECT_NEAR(clipZ(ortho, {0, 0, -10}), 1.0f, 1e-5f);
    // The vertical field of view reaches the top edge of the clip range.
    Vec3 top{0, std::tan(30 * kDeg2Rad) * 10, -10};
    // Half of 60 degrees is 30, so at depth 10 the top edge is at about 5.77. A y factor of 1 /
    // tan 30, about 1.732, makes y 10, equal to w.
    float y = proj.at(1, 1) * top.y;
    float w = proj.at(3, 2) * top.z;
    EXPECT_NEAR(y / w, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace sl::test
