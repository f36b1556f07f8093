// Quaternion operations.
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace sl {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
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
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    float r12 = 2.0f * (y * z - w * x);
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float ax, ay, az;
    if (std::fabs(sx) < 0.99999f) {
        ax = std::asin(sx);
        float r02 = 2.0f * (x * z + w * y), r22 = 1.0f - 2.0f * (x * x + y * y);
        float r10 = 2.0f * (x * y + w * z), r11 = 1.0f - 2.0f * (x * x + z * z);
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        ax = sx > 0 ? kPi * 0.5f : -kPi * 0.5f;
        float r20 = 2.0f * (x * z - w * y), r00 = 1.0f - 2.0f * (y * y + z * z);
        ay = std::atan2(-r20, r00);
        az = 0.0f;
    }
    return {wrapDegrees360(ax * kRad2Deg), wrapDegrees360(ay * kRad2Deg),
            wrapDegrees360(az * kRad2Deg)};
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
