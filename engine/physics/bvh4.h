// Four-wide bounding volume tree for the query structure's hot paths: each node
// tests its four children's boxes at once with 4-lane vector arithmetic (GCC
// and Clang vector extensions, so SSE on desktops and NEON on phones). Built by
// collapsing a binary Bvh; leaves refer to runs of that Bvh's order().
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/physics/bvh.h"
#include "engine/physics/simd4.h"

namespace sl {

/// Children in structure-of-arrays form. A lane with count 0 is an inner node
/// (child = node index), with count > 0 a leaf (child = first slot); unused
/// lanes have +infinity bounds, which no ray or sphere query reaches.
struct alignas(16) Bvh4Node {
    float minX[4], minY[4], minZ[4];
    float maxX[4], maxY[4], maxZ[4];
    std::uint32_t child[4];
    std::uint32_t count[4];
    std::uint32_t leafBits;  // bit i set when lane i is a leaf
};

class Bvh4 {
public:
    /// Collapses `binary` (which keeps the item order) into four-wide nodes.
    void build(const Bvh& binary);
    void clear() { nodes_.clear(); }
    bool empty() const { return nodes_.empty(); }
    const std::vector<Bvh4Node>& nodes() const { return nodes_; }

    /// Replaces each leaf lane's child with remap(first, count), so a user can
    /// point leaves at its own per-leaf records.
    template <class Remap>
    void remapLeaves(Remap&& remap) {
        for (Bvh4Node& n : nodes_) {
            for (int i = 0; i < 4; ++i) {
                if (n.leafBits & (1u << i))
                    n.child[i] = remap(n.child[i], n.count[i]);
            }
        }
    }

    /// Calls leaf(first, count) for leaves whose box the ray enters before maxT,
    /// nearest first; leaf may lower maxT. maxT must be finite.
    template <class Leaf>
    void traverseRay(Vec3 origin, Vec3 invDir, float& maxT, Leaf&& leaf) const;

    /// Calls leaf(first, count) for leaves whose box is within the sphere.
    template <class Leaf>
    void traverseSphere(Vec3 center, float radius, Leaf&& leaf) const;

private:
    std::uint32_t collapse(const Bvh& binary, std::uint32_t binaryNode);
    std::vector<Bvh4Node> nodes_;
};

template <class Leaf>
void Bvh4::traverseRay(Vec3 origin, Vec3 invDir, float& maxT, Leaf&& leaf) const {
    using namespace simd;
    if (nodes_.empty())
        return;
    const f4 ox = splat(origin.x), oy = splat(origin.y), oz = splat(origin.z);
    const f4 ix = splat(invDir.x), iy = splat(invDir.y), iz = splat(invDir.z);
    const f4 zero = splat(0.0f);
    // Per axis, the ray meets the near bound first: the minimum when it runs
    // towards +, the maximum otherwise (offsets into a node's bound arrays).
    const std::size_t nearX =
        invDir.x >= 0.0f ? offsetof(Bvh4Node, minX) : offsetof(Bvh4Node, maxX);
    const std::size_t nearY =
        invDir.y >= 0.0f ? offsetof(Bvh4Node, minY) : offsetof(Bvh4Node, maxY);
    const std::size_t nearZ =
        invDir.z >= 0.0f ? offsetof(Bvh4Node, minZ) : offsetof(Bvh4Node, maxZ);
    const std::size_t farX = invDir.x >= 0.0f ? offsetof(Bvh4Node, maxX) : offsetof(Bvh4Node, minX);
    const std::size_t farY = invDir.y >= 0.0f ? offsetof(Bvh4Node, maxY) : offsetof(Bvh4Node, minY);
    const std::size_t farZ = invDir.z >= 0.0f ? offsetof(Bvh4Node, maxZ) : offsetof(Bvh4Node, minZ);
    struct Entry {
        std::uint32_t child, count;
        float t;
    };
    Entry stack[192];
    int top = 0;
    Entry next{0, 0, 0.0f};  // the root, an inner node
    for (;;) {
        if (next.count > 0) {
            leaf(next.child, next.count);
        } else {
            const char* n = reinterpret_cast<const char*>(&nodes_[next.child]);
            auto at = [n](std::size_t off) {
                return load(reinterpret_cast<const float*>(n + off));
            };
            f4 tmin = vmax(vmax((at(nearX) - ox) * ix, (at(nearY) - oy) * iy),
                           vmax((at(nearZ) - oz) * iz, zero));
            f4 tmax = vmin(vmin((at(farX) - ox) * ix, (at(farY) - oy) * iy),
                           vmin((at(farZ) - oz) * iz, splat(maxT)));
            const Bvh4Node& node = nodes_[next.child];
            unsigned hits = mask(tmin <= tmax);
            if (hits != 0) {
                int i = __builtin_ctz(hits);
                hits &= hits - 1;
                next = {node.child[i], node.count[i], tmin[i]};
                if (hits == 0)
                    continue;  // one child: straight down
                // Several: keep the nearest, push the rest farthest first.
                Entry found[4];
                int k = 0;
                found[k++] = next;
                while (hits != 0) {
                    i = __builtin_ctz(hits);
                    hits &= hits - 1;
                    Entry e{node.child[i], node.count[i], tmin[i]};
                    int j = k++;
                    while (j > 0 && found[j - 1].t > e.t) {
                        found[j] = found[j - 1];
                        --j;
                    }
                    found[j] = e;
                }
                for (int m = k - 1; m > 0; --m)
                    stack[top++] = found[m];
                next = found[0];
                continue;
            }
        }
        // Pop the next subtree that can still beat the closest hit so far.
        for (;;) {
            if (top == 0)
                return;
            next = stack[--top];
            if (next.t <= maxT)
                break;
        }
    }
}

template <class Leaf>
void Bvh4::traverseSphere(Vec3 center, float radius, Leaf&& leaf) const {
    using namespace simd;
    if (nodes_.empty())
        return;
    const f4 cx = splat(center.x), cy = splat(center.y), cz = splat(center.z);
    const f4 r2 = splat(radius * radius);
    const f4 zero = splat(0.0f);
    std::uint32_t stack[192];
    int top = 0;
    std::uint32_t node = 0;
    for (;;) {
        const Bvh4Node& n = nodes_[node];
        f4 dx = vmax(vmax(load(n.minX) - cx, cx - load(n.maxX)), zero);
        f4 dy = vmax(vmax(load(n.minY) - cy, cy - load(n.maxY)), zero);
        f4 dz = vmax(vmax(load(n.minZ) - cz, cz - load(n.maxZ)), zero);
        unsigned hits = mask(dx * dx + dy * dy + dz * dz <= r2);
        // Inner children go on the stack without branching; leaves are visited.
        unsigned inner = hits & ~n.leafBits;
        for (int i = 0; i < 4; ++i) {
            stack[top] = n.child[i];
            top += (inner >> i) & 1u;
        }
        unsigned leaves = hits & n.leafBits;
        while (leaves != 0) {
            int i = __builtin_ctz(leaves);
            leaves &= leaves - 1;
            leaf(n.child[i], n.count[i]);
        }
        if (top == 0)
            return;
        node = stack[--top];
    }
}

}  // namespace sl
