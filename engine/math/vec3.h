// Three-component float vector. Axes: +x right, +y up, +z forward; a heading of
// 0 degrees looks along +z and 90 degrees along +x.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace sl {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(sqrLength()); }
    /// Unit vector; the zero vector when the length is at most 1e-5.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
    /// Equal when the squared difference is below 1e-10 (tolerates float noise).
    bool operator==(Vec3 o) const { return (*this - o).sqrLength() < 1e-10f; }
    bool operator!=(Vec3 o) const { return !(*this == o); }
    /// Bitwise equality for code that must tell every change apart.
    constexpr bool exactlyEquals(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
inline Vec3 max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

/// Moves current towards target by at most maxDistance without overshooting.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float sq = d.sqrLength();
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance))
        return target;
    return current + d / std::sqrt(sq) * maxDistance;
}

inline Vec3 clampLength(Vec3 v, float maxLength) {
    float sq = v.sqrLength();
    return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}

inline Vec3 project(Vec3 v, Vec3 onNormal) {
    float sq = onNormal.sqrLength();
    return sq < 1.17549435e-38f ? Vec3{} : onNormal * (dot(v, onNormal) / sq);
}

inline Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - project(v, planeNormal);
}

/// Unsigned angle in degrees: acos of the normalised dot product, clamped to
/// [-1, 1]; 0 when the product of the lengths is below 1e-15.
inline float angleBetween(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.sqrLength() * to.sqrLength());
    if (denom < 1e-15f)
        return 0.0f;
    float c = std::clamp(dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

/// Signed angle in degrees from `from` to `to` about `axis`.
inline float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float a = angleBetween(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

/// The horizontal direction of a heading in degrees (0 = +z, 90 = +x).
inline Vec3 directionFromHeading(float degrees) {
    float r = degrees * kDeg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

/// The heading in degrees of a direction's horizontal part, in [0, 360).
inline float headingOf(Vec3 dir) {
    return wrapDegrees360(std::atan2(dir.x, dir.z) * kRad2Deg);
}

}  // namespace sl
