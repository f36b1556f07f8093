// Frustum planes built from a camera's basis and the plane/box test.
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

/// A plane through `point` with `normal` (normalised here).
Plane planeThrough(Vec3 normal, Vec3 point) {
    Vec3 n = normal.normalized();
    return {n, -dot(n, point)};
}

}  // namespace

Frustum Frustum::perspective(Vec3 position, Quat rotation, float fovYDeg, float aspect, float zNear,
                             float zFar) {
    Vec3 f = rotation * Vec3::forward();
    Vec3 r = rotation * Vec3::right();
    Vec3 u = rotation * Vec3::up();
    float tanV = std::tan(std::clamp(fovYDeg, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
    float tanH = tanV * std::max(aspect, 1e-4f);
    Frustum fr;
    // A side plane holds the camera position; a point in camera space (x, y, z)
    // is inside the right plane when x <= z * tanH, and so on.
    fr.planes_[Left] = planeThrough(r + f * tanH, position);
    fr.planes_[Right] = planeThrough(-r + f * tanH, position);
    fr.planes_[Bottom] = planeThrough(u + f * tanV, position);
    fr.planes_[Top] = planeThrough(-u + f * tanV, position);
    fr.planes_[Near] = planeThrough(f, position + f * zNear);
    fr.planes_[Far] = planeThrough(-f, position + f * zFar);
    return fr;
}

Frustum Frustum::orthographic(Vec3 position, Quat rotation, float halfHeight, float aspect,
                              float zNear, float zFar) {
    Vec3 f = rotation * Vec3::forward();
    Vec3 r = rotation * Vec3::right();
    Vec3 u = rotation * Vec3::up();
    float halfWidth = halfHeight * std::max(aspect, 1e-4f);
    Frustum fr;
    fr.planes_[Left] = planeThrough(r, position - r * halfWidth);
    fr.planes_[Right] = planeThrough(-r, position + r * halfWidth);
    fr.planes_[Bottom] = planeThrough(u, position - u * halfHeight);
    fr.planes_[Top] = planeThrough(-u, position + u * halfHeight);
    fr.planes_[Near] = planeThrough(f, position + f * zNear);
    fr.planes_[Far] = planeThrough(-f, position + f * zFar);
    return fr;
}

bool Frustum::contains(Vec3 p) const {
    for (const Plane& pl : planes_) {
        if (pl.distance(p) < 0)
            return false;
    }
    return true;
}

bool Frustum::intersects(const Bounds& b) const {
    if (b.empty)
        return false;
    for (const Plane& pl : planes_) {
        // The corner furthest along the plane's normal: if even it is outside,
        // the whole box is.
        Vec3 p{pl.normal.x >= 0 ? b.max.x : b.min.x, pl.normal.y >= 0 ? b.max.y : b.min.y,
               pl.normal.z >= 0 ? b.max.z : b.min.z};
        if (pl.distance(p) < 0)
            return false;
    }
    return true;
}

}  // namespace sl
