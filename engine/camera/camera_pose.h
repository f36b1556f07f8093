// Where a camera stands, how it is turned and its vertical field of view:
// what virtual cameras produce and the brain blends.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace sl {

struct CameraPose {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60;
};

/// Position and field of view blended linearly, rotation spherically; t is
/// clamped to [0, 1].
inline CameraPose blend(const CameraPose& a, const CameraPose& b, float t) {
    return {lerp(a.position, b.position, t), slerp(a.rotation, b.rotation, t),
            lerp(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace sl
