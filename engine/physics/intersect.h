// Exact ray and sphere tests against single shapes, shared by the query
// structure and the character controller. Rays take a unit direction.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/vec3.h"
#include "engine/physics/shapes.h"

namespace sl {

/// First entry of the ray o + t d, 0 <= t <= maxT, into the box. A ray that
/// starts inside the box does not hit it. On a hit sets t and the outward normal.
inline bool raycastBox(const OrientedBox& box, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) {
    // Slab test in the box's own axes, without branches until the verdict; a
    // tiny stand-in for a zero slope keeps the products finite, and a ray along
    // a slab outside it then gets an interval far from [0, maxT].
    Vec3 p = o - box.center;
    float nearT[3], farT[3], slope[3];
    for (int i = 0; i < 3; ++i) {
        float e = dot(box.axis[i], p);
        float f = dot(box.axis[i], d);
        slope[i] = f;
        if (std::fabs(f) < 1e-30f)
            f = f < 0.0f ? -1e-30f : 1e-30f;
        float inv = 1.0f / f;
        float t1 = (-box.half[i] - e) * inv;
        float t2 = (box.half[i] - e) * inv;
        nearT[i] = std::min(t1, t2);
        farT[i] = std::max(t1, t2);
    }
    float tEnter = std::max(std::max(nearT[0], nearT[1]), nearT[2]);
    float tExit = std::min(std::min(std::min(farT[0], farT[1]), farT[2]), maxT);
    if (!(tEnter <= tExit) || tEnter < 0.0f)
        return false;  // miss, or starts inside
    int k = tEnter == nearT[0] ? 0 : (tEnter == nearT[1] ? 1 : 2);
    t = tEnter;
    normal = slope[k] > 0.0f ? -box.axis[k] : box.axis[k];
    return true;
}

/// Same contract for a sphere.
bool raycastSphere(Vec3 center, float radius, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal);

/// Same contract for a capsule (segment a-b swept by radius).
bool raycastCapsule(Vec3 a, Vec3 b, float radius, Vec3 o, Vec3 d, float maxT, float& t,
                    Vec3& normal);

/// Two-sided ray-triangle test (v0, v0 + e1, v0 + e2); sets t on a hit.
inline bool raycastTriangle(Vec3 v0, Vec3 e1, Vec3 e2, Vec3 o, Vec3 d, float maxT, float& t) {
    Vec3 p = cross(d, e2);
    float det = dot(e1, p);
    if (std::fabs(det) < 1e-20f)
        return false;
    float inv = 1.0f / det;
    Vec3 s = o - v0;
    float u = dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    Vec3 q = cross(s, e1);
    float v = dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    float tt = dot(e2, q) * inv;
    if (tt < 0.0f || tt > maxT)
        return false;
    t = tt;
    return true;
}

Vec3 closestPointOnSegment(Vec3 a, Vec3 b, Vec3 p);
Vec3 closestPointOnBox(const OrientedBox& box, Vec3 p);
Vec3 closestPointOnTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 p);

/// Squared distance from p to the box's solid (0 inside).
inline float sqrDistanceToBox(const OrientedBox& box, Vec3 p) {
    Vec3 r = p - box.center;
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float e = std::fabs(dot(box.axis[i], r)) - box.half[i];
        if (e > 0.0f)
            d2 += e * e;
    }
    return d2;
}

inline float sqrDistanceToSegment(Vec3 a, Vec3 b, Vec3 p) {
    return (p - closestPointOnSegment(a, b, p)).sqrLength();
}

/// Distance from p to the shape's surface when outside, 0 inside a solid
/// (meshes are surfaces: the distance to the nearest triangle).
float distanceToShape(const WorldShape& shape, Vec3 p);

}  // namespace sl
