// Collapse of a binary tree into four-wide nodes: each node takes the two
// children of its binary node and keeps opening the largest inner one until it
// has four.
#include "engine/physics/bvh4.h"

namespace sl {

namespace {

float halfArea(const BvhNode& n) {
    return Aabb{n.min, n.max}.halfArea();
}

}  // namespace

void Bvh4::build(const Bvh& binary) {
    nodes_.clear();
    if (binary.empty())
        return;
    const BvhNode& root = binary.nodes()[0];
    if (root.count > 0) {
        // A single leaf: one node with one lane.
        Bvh4Node n;
        for (int i = 0; i < 4; ++i) {
            n.minX[i] = n.minY[i] = n.minZ[i] = std::numeric_limits<float>::infinity();
            n.maxX[i] = n.maxY[i] = n.maxZ[i] = std::numeric_limits<float>::infinity();
            n.child[i] = 0;
            n.count[i] = 0;
        }
        n.minX[0] = root.min.x, n.minY[0] = root.min.y, n.minZ[0] = root.min.z;
        n.maxX[0] = root.max.x, n.maxY[0] = root.max.y, n.maxZ[0] = root.max.z;
        n.child[0] = root.index;
        n.count[0] = root.count;
        n.leafBits = 1u;
        nodes_.push_back(n);
        return;
    }
    nodes_.reserve(binary.nodes().size() / 2 + 1);
    collapse(binary, 0);
}

std::uint32_t Bvh4::collapse(const Bvh& binary, std::uint32_t binaryNode) {
    const std::vector<BvhNode>& bn = binary.nodes();
    std::uint32_t kids[4] = {bn[binaryNode].index, bn[binaryNode].index + 1, 0, 0};
    int count = 2;
    while (count < 4) {
        int open = -1;
        float best = -1.0f;
        for (int i = 0; i < count; ++i) {
            const BvhNode& c = bn[kids[i]];
            if (c.count == 0 && halfArea(c) > best) {
                best = halfArea(c);
                open = i;
            }
        }
        if (open < 0)
            break;
        std::uint32_t opened = kids[open];
        kids[open] = bn[opened].index;
        kids[count++] = bn[opened].index + 1;
    }
    const std::uint32_t self = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_[self].leafBits = 0;
    for (int i = 0; i < 4; ++i) {
        Bvh4Node& n = nodes_[self];
        if (i >= count) {
            n.minX[i] = n.minY[i] = n.minZ[i] = std::numeric_limits<float>::infinity();
            n.maxX[i] = n.maxY[i] = n.maxZ[i] = std::numeric_limits<float>::infinity();
            n.child[i] = 0;
            n.count[i] = 0;
            continue;
        }
        const BvhNode& c = bn[kids[i]];
        n.minX[i] = c.min.x, n.minY[i] = c.min.y, n.minZ[i] = c.min.z;
        n.maxX[i] = c.max.x, n.maxY[i] = c.max.y, n.maxZ[i] = c.max.z;
        n.count[i] = c.count;
        n.child[i] = c.count > 0 ? c.index : 0;
        if (c.count > 0)
            n.leafBits |= 1u << i;
    }
    // Inner children are built after this node's lanes are written; the vector
    // may grow, so the node is looked up again each time.
    for (int i = 0; i < count; ++i) {
        if (bn[kids[i]].count == 0) {
            std::uint32_t built = collapse(binary, kids[i]);
            nodes_[self].child[i] = built;
        }
    }
    return self;
}

}  // namespace sl
