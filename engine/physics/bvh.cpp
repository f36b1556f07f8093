// Tree builder: binned surface-area heuristic over item centroids, with a
// median split as the fallback when every centroid falls in one bin.
#include "engine/physics/bvh.h"

#include <algorithm>
#include <numeric>

namespace sl {

namespace {

// Builds the tree top-down with an explicit task list: each task covers a range of order_,
// computes the bounds of its items, and either becomes a leaf or divides its range between two
// children. The caller's boxes stay where they are and only the indices in order_ are rearranged,
// which makes each leaf a contiguous run of slots. A build first discards the previous tree, and
// zero boxes leave it empty.
constexpr int kBins = 16;
// The traversal stacks hold 64 entries; one push per level keeps them safe.
constexpr int kMaxDepth = 56;

}  // namespace

void Bvh::clear() {
    nodes_.clear();
    order_.clear();
}

void Bvh::build(std::span<const Aabb> boxes, int maxLeafSize) {
    clear();
    const std::uint32_t n = static_cast<std::uint32_t>(boxes.size());
    if (n == 0)
        return;
    maxLeafSize = std::max(1, maxLeafSize);
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    std::vector<Vec3> centroids(n);
    for (std::uint32_t i = 0; i < n; ++i)
        centroids[i] = boxes[i].center();

    // With at least one item per leaf, a binary tree has at most 2n - 1 nodes, so this one
    // reservation covers the whole build.
    nodes_.reserve(2 * static_cast<std::size_t>(n));
    nodes_.push_back({});
    struct Task {
        std::uint32_t node, begin, end;
        int depth;
    };
    std::vector<Task> tasks;
    tasks.push_back({0, 0, n, 0});
    while (!tasks.empty()) {
        Task task = tasks.back();
        tasks.pop_back();
        Aabb bounds, cbounds;
        for (std::uint32_t i = task.begin; i < task.end; ++i) {
            bounds.grow(boxes[order_[i]]);
            cbounds.grow(centroids[order_[i]]);
        }
        BvhNode& node = nodes_[task.node];
        node.min = bounds.min;
        node.max = bounds.max;
        const std::uint32_t count = task.end - task.begin;
        // At the depth cap a leaf takes whatever remains, so it can hold more than maxLeafSize
        // items.
        if (count <= static_cast<std::uint32_t>(maxLeafSize) || task.depth >= kMaxDepth) {
            node.index = task.begin;
            node.count = count;
            continue;
        }
        Vec3 ext = cbounds.extent();
        int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
        // count is at least 2 here, so the middle leaves both sides non-empty; it stands when all
        // centroids coincide.
        std::uint32_t mid = task.begin + count / 2;
        if (ext[axis] > 0.0f) {
            Aabb binBox[kBins];
            std::uint32_t binCount[kBins] = {};
            const float lo = cbounds.min[axis];
            const float scale = kBins / ext[axis];
            auto binOf = [&](std::uint32_t item) {
                // With lo 2 and an extent of 8, scale is 2: centroid 5 falls in bin 6, and
                // centroid 10 computes 16, which the clamp brings back to 15.
                int b = static_cast<int>((centroids[item][axis] - lo) * scale);
                return std::clamp(b, 0, kBins - 1);
            };
            for (std::uint32_t i = task.begin; i < task.end; ++i) {
                int b = binOf(order_[i]);
                binBox[b].grow(boxes[order_[i]]);
                ++binCount[b];
            }
            // Cost of splitting after bin i: area-weighted item counts of both sides.
            float rightCost[kBins] = {};
            Aabb acc;
            std::uint32_t accCount = 0;
            // Sweeping from the right stores in rightCost[i - 1] the cost of bins i to 15, the
            // right side of a split after bin i - 1.
            for (int i = kBins - 1; i > 0; --i) {
                acc.grow(binBox[i]);
                accCount += binCount[i];
                rightCost[i - 1] = acc.halfArea() * static_cast<float>(accCount);
            }
            acc = Aabb{};
            accCount = 0;
            float bestCost = std::numeric_limits<float>::max();
            int bestSplit = -1;
            for (int i = 0; i < kBins - 1; ++i) {
                acc.grow(binBox[i]);
                accCount += binCount[i];
                // A split with all items on one side would make no progress, so it is not a
                // candidate.
                if (accCount == 0 || accCount == count)
                    continue;
                float cost = acc.halfArea() * static_cast<float>(accCount) + rightCost[i];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestSplit = i;
                }
            }
            if (bestSplit >= 0) {
                // Partitioning with the same binOf as the counting gives both sides the sizes the
                // sweep counted, so neither is empty.
                auto it =
                    std::partition(order_.begin() + task.begin, order_.begin() + task.end,
                                   [&](std::uint32_t item) { return binOf(item) <= bestSplit; });
                mid = static_cast<std::uint32_t>(it - order_.begin());
            }
        }
        if (mid == task.begin || mid == task.end) {
            mid = task.begin + count / 2;
            std::nth_element(order_.begin() + task.begin, order_.begin() + mid,
                             order_.begin() + task.end, [&](std::uint32_t a, std::uint32_t b) {
                                 return centroids[a][axis] < centroids[b][axis];
                             });
        }
        const std::uint32_t left = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        nodes_[task.node].index = left;
        nodes_[task.node].count = 0;
        tasks.push_back({left + 1, mid, task.end, task.depth + 1});
        tasks.push_back({left, task.begin, mid, task.depth + 1});
    }
}

}  // namespace sl
