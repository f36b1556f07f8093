// The volume a camera sees, as six planes facing inwards, and the box test
// that culling uses.
#pragma once

#include <array>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/bounds.h"

namespace sl {

/// Points p with dot(normal, p) + d >= 0 lie on the inner side.
struct Plane {
    Vec3 normal{0, 1, 0};
    float d = 0;
    float distance(Vec3 p) const { return dot(normal, p) + d; }
};

class Frustum {
public:
    enum Side { Left, Right, Bottom, Top, Near, Far };

    /// The frustum of a perspective camera at `position` looking along
    /// rotation * +z, with vertical field of view `fovYDeg` and width/height `aspect`.
    static Frustum perspective(Vec3 position, Quat rotation, float fovYDeg, float aspect,
                               float zNear, float zFar);
    /// The box of an orthographic camera that sees `halfHeight` units above
    /// and below its axis.
    static Frustum orthographic(Vec3 position, Quat rotation, float halfHeight, float aspect,
                                float zNear, float zFar);

    const std::array<Plane, 6>& planes() const { return planes_; }
    bool contains(Vec3 p) const;
    /// False only when the box lies wholly outside one plane. Like every
    /// engine's plane test it may accept a box near a corner that is in fact
    /// outside; it never rejects one that is inside.
    bool intersects(const Bounds& b) const;

private:
    std::array<Plane, 6> planes_{};
};

}  // namespace sl
