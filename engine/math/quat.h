// Rotation quaternion. Euler angles are in degrees and applied z, then x,
// then y (roll, pitch, yaw), so a yaw of 90 turns +z onto +x.
#pragma once

#include "engine/math/vec3.h"

namespace sl {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (need not be unit length).
    static Quat angleAxis(float degrees, Vec3 axis);
    /// Rotation applying z, then x, then y, all in degrees.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up`
    /// as possible. A zero forward gives the identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    /// Shortest rotation taking direction `from` onto direction `to`.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;
    Quat& operator*=(Quat o) { return *this = *this * o; }

    Quat inverse() const;
    Quat normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    /// Equal when they rotate the same way (|dot| above 1 - 1e-6).
    bool operator==(Quat o) const;
    bool operator!=(Quat o) const { return !(*this == o); }
};

inline float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
/// Normalised linear blend, t clamped to [0, 1], along the shorter arc.
Quat lerp(Quat a, Quat b, float t);
/// Spherical interpolation, t clamped to [0, 1], along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
/// Turns `from` towards `to` by at most maxDegrees.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace sl
