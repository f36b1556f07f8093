// Axis-aligned bounding box used by the query structure's trees.
#pragma once

#include <limits>

#include "engine/math/vec3.h"

namespace sl {

struct Aabb {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};

    static Aabb fromPoints(Vec3 a, Vec3 b) { return {sl::min(a, b), sl::max(a, b)}; }
    static Aabb around(Vec3 c, Vec3 half) { return {c - half, c + half}; }

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extent() const { return max - min; }
    /// Half the surface area; only ratios matter to the tree builder.
    float halfArea() const {
        if (empty())
            return 0.0f;
        Vec3 e = extent();
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
    void grow(Vec3 p) {
        min = sl::min(min, p);
        max = sl::max(max, p);
    }
    void grow(const Aabb& o) {
        min = sl::min(min, o.min);
        max = sl::max(max, o.max);
    }
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    /// Squared distance from p to the box (0 inside).
    float sqrDistance(Vec3 p) const {
        float d = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float v = p[i] < min[i] ? min[i] - p[i] : (p[i] > max[i] ? p[i] - max[i] : 0.0f);
            d += v * v;
        }
        return d;
    }
};

}  // namespace sl
