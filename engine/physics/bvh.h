// Bounding volume tree (binned surface-area heuristic) over item boxes, with
// ray and sphere traversal. Used for the colliders of the query structure and
// for the triangles of each mesh.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/physics/aabb.h"

namespace sl {

/// 32 bytes. Inner nodes: `index` is the left child, the right child follows it.
/// Leaves: `count` > 0 items starting at slot `index` of Bvh::order().
struct BvhNode {
    Vec3 min;
    std::uint32_t index;
    Vec3 max;
    std::uint32_t count;
};

/// A ray prepared for slab tests against many boxes.
struct BvhRay {
    Vec3 origin;
    Vec3 invDir;

    explicit BvhRay(Vec3 o, Vec3 d) : origin(o) {
        // A tiny stand-in for a zero component keeps the slab products finite.
        for (int i = 0; i < 3; ++i) {
            float c = d[i];
            if (std::fabs(c) < 1e-30f)
                c = c < 0.0f ? -1e-30f : 1e-30f;
            invDir[i] = 1.0f / c;
        }
    }

    /// Entry distance into the box, or +infinity when it misses [0, maxT].
    float enter(const Vec3& bmin, const Vec3& bmax, float maxT) const {
        float tx1 = (bmin.x - origin.x) * invDir.x, tx2 = (bmax.x - origin.x) * invDir.x;
        float ty1 = (bmin.y - origin.y) * invDir.y, ty2 = (bmax.y - origin.y) * invDir.y;
        float tz1 = (bmin.z - origin.z) * invDir.z, tz2 = (bmax.z - origin.z) * invDir.z;
        float tmin = std::max(std::max(std::min(tx1, tx2), std::min(ty1, ty2)),
                              std::max(std::min(tz1, tz2), 0.0f));
        float tmax = std::min(std::min(std::max(tx1, tx2), std::max(ty1, ty2)),
                              std::min(std::max(tz1, tz2), maxT));
        return tmin <= tmax ? tmin : std::numeric_limits<float>::infinity();
    }
};

class Bvh {
public:
    /// Rebuilds the tree over `boxes`; leaves hold at most `maxLeafSize` items.
    void build(std::span<const Aabb> boxes, int maxLeafSize);
    void clear();

    bool empty() const { return nodes_.empty(); }
    const std::vector<BvhNode>& nodes() const { return nodes_; }
    /// Item index for each leaf slot: leaves refer to contiguous runs of it.
    const std::vector<std::uint32_t>& order() const { return order_; }

    /// Calls leaf(first, count) for every leaf whose box the ray enters before
    /// maxT, nearest box first; leaf may lower maxT (it is re-read after each call).
    template <class Leaf>
    void traverseRay(const BvhRay& ray, float& maxT, Leaf&& leaf) const;

    /// Calls leaf(first, count) for every leaf whose box is within the sphere.
    template <class Leaf>
    void traverseSphere(Vec3 center, float radius, Leaf&& leaf) const;

private:
    std::vector<BvhNode> nodes_;
    std::vector<std::uint32_t> order_;
};

template <class Leaf>
void Bvh::traverseRay(const BvhRay& ray, float& maxT, Leaf&& leaf) const {
    if (nodes_.empty())
        return;
    const BvhNode* nodes = nodes_.data();
    if (ray.enter(nodes[0].min, nodes[0].max, maxT) == std::numeric_limits<float>::infinity()) {
        return;
    }
    struct Entry {
        std::uint32_t node;
        float t;
    };
    Entry stack[64];
    int top = 0;
    std::uint32_t current = 0;
    for (;;) {
        const BvhNode& n = nodes[current];
        if (n.count > 0) {
            leaf(n.index, n.count);
        } else {
            std::uint32_t l = n.index, r = l + 1;
            float tl = ray.enter(nodes[l].min, nodes[l].max, maxT);
            float tr = ray.enter(nodes[r].min, nodes[r].max, maxT);
            if (tl > tr) {
                std::swap(l, r);
                std::swap(tl, tr);
            }
            if (tl != std::numeric_limits<float>::infinity()) {
                if (tr != std::numeric_limits<float>::infinity())
                    stack[top++] = {r, tr};
                current = l;
                continue;
            }
        }
        // Pop the next subtree that can still beat the closest hit so far.
        for (;;) {
            if (top == 0)
                return;
            Entry e = stack[--top];
            if (e.t <= maxT) {
                current = e.node;
                break;
            }
        }
    }
}

template <class Leaf>
void Bvh::traverseSphere(Vec3 center, float radius, Leaf&& leaf) const {
    if (nodes_.empty())
        return;
    const BvhNode* nodes = nodes_.data();
    float r2 = radius * radius;
    auto touches = [&](const BvhNode& n) {
        float d = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float v = center[i] < n.min[i] ? n.min[i] - center[i]
                                           : (center[i] > n.max[i] ? center[i] - n.max[i] : 0.0f);
            d += v * v;
        }
        return d <= r2;
    };
    if (!touches(nodes[0]))
        return;
    std::uint32_t stack[64];
    int top = 0;
    std::uint32_t current = 0;
    for (;;) {
        const BvhNode& n = nodes[current];
        if (n.count > 0) {
            leaf(n.index, n.count);
        } else {
            std::uint32_t l = n.index, r = l + 1;
            bool hl = touches(nodes[l]), hr = touches(nodes[r]);
            if (hl) {
                if (hr)
                    stack[top++] = r;
                current = l;
                continue;
            }
            if (hr) {
                current = r;
                continue;
            }
        }
        if (top == 0)
            return;
        current = stack[--top];
    }
}

}  // namespace sl
