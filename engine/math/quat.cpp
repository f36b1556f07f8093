// Quaternion operations.
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace sl {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // Without an axis there is no turn; a bare cos(half) would not be unit length.
    if (n.sqrLength() == 0.0f)
        return identity();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
           angleAxis(zDeg, Vec3::forward());
}

namespace {

// Rotation from an orthonormal basis given as the matrix columns.
Quat fromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
    float m00 = c0.x, m11 = c1.y, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(c1.x + c0.y) / s, 0.25f * s, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, 0.25f * s, (c0.y - c1.x) / s};
    }
    return q.normalized();
}

}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() == 0.0f)
        return identity();
    Vec3 r = cross(up, f);
    if (r.sqrLength() < 1e-12f) {
        // Up is parallel to forward: any right angle works; turn from +z directly.
        return fromToRotation(Vec3::forward(), f);
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a.sqrLength() == 0.0f || b.sqrLength() == 0.0f)
        return identity();
    float d = dot(a, b);
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqrLength() < 1e-6f)
            axis = cross(Vec3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f)
        return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f)
        return identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::eulerAngles() const {
    // With half angles a (yaw), b (pitch), c (roll), q = qy * qx * qz gives
    //   w + x = cos(a - c)(cos b + sin b),  y - z = sin(a - c)(cos b + sin b),
    //   w - x = cos(a + c)(cos b - sin b),  y + z = sin(a + c)(cos b - sin b).
    // Each pair is well conditioned right up to the vertical, unlike matrix
    // entries divided by cos(pitch), so steep pitches read back accurately.
    float p = std::sqrt((w + x) * (w + x) + (y - z) * (y - z));  // cos b + sin b, b in [-45, 45]
    float m = std::sqrt((w - x) * (w - x) + (y + z) * (y + z));  // cos b - sin b
    float halfPitch = std::atan2(p - m, p + m);
    float diff = std::atan2(y - z, w + x);  // a - c
    float sum = std::atan2(y + z, w - x);   // a + c
    // Straight up or down only yaw minus (or plus) roll is defined: fold the
    // roll into the yaw. The limit sits just above float noise at the lock.
    if (m < 1e-6f)
        sum = diff;
    else if (p < 1e-6f)
        diff = sum;
    return {wrapDegrees360(2.0f * halfPitch * kRad2Deg), wrapDegrees360((sum + diff) * kRad2Deg),
            wrapDegrees360((sum - diff) * kRad2Deg)};
}

bool Quat::operator==(Quat o) const {
    return std::fabs(dot(*this, o)) > 1.0f - 1e-6f;
}

float angleBetween(Quat a, Quat b) {
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f)
        b = {-b.x, -b.y, -b.z, -b.w};
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
           a.w + (b.w - a.w) * t};
    return r.normalized();
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f)
        return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sl
