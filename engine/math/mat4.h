// 4x4 float matrix, column-major (m[col*4 + row]), for transforms and drawing.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    /// Translation * rotation * scale.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    /// Full inverse; the identity when the matrix is singular.
    Mat4 inverse() const;
};

}  // namespace sl
