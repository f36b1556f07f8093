// The built-in player's way finding; see the header.
#include "game/bot/bot_path_search.h"

#include <algorithm>
#include <queue>
#include <utility>

namespace sl::game {

namespace {

/// Price factors of a step onto a cell seen now, seen soon, or timed.
constexpr float kDangerCost = 12.0f;
constexpr float kSoonCost = 4.0f;
constexpr float kTimedCost = 3.0f;
constexpr float kLinkCost = 3.0f;

}  // namespace

void BotSearchCells::reset(int count) {
    open.assign(count, 1);
    danger.assign(count, 0);
    dangerAt.assign(count, BotPathSearch::kUnreached);
    timed.assign(count, 0);
    links.clear();
}

void BotPathSearch::run(const BotGrid& grid, const BotSearchCells& cells, int start,
                        const Rules& rules) {
    const int n = grid.count();
    cost.assign(n, kUnreached);
    time.assign(n, 0);
    from.assign(n, -1);
    via.assign(n, -1);
    // Lists not sized for this grid (see BotSearchCells::reset) reach nothing.
    const auto sized = [n](const auto& v) { return static_cast<int>(v.size()) == n; };
    if (start < 0 || start >= n || !sized(cells.open) || !sized(cells.danger) ||
        !sized(cells.dangerAt) || !sized(cells.timed))
        return;
    auto isOpen = [&](int cell) { return cell >= 0 && cell < n && cells.open[cell]; };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    cost[start] = 0;
    queue.push({0, start});
    static const int dc[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int dr[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!queue.empty()) {
        // Plain copies: the lambda below captures them (clang 14 cannot capture bindings).
        const auto c = queue.top().first;
        const auto u = queue.top().second;
        queue.pop();
        if (c > cost[u])
            continue;
        auto relax = [&](int v, float step, int link) {
            if (!isOpen(v))
                return;
            const float walk = link >= 0 ? 0.0f : step;
            const float at = time[u] + walk * rules.secondsPerCell;
            // Seen now: a wall unless getting out. Seen soon: passing is
            // allowed, at a price, since a passing player is gone before the
            // countdown ends.
            if (cells.danger[v] == 2) {
                if (!rules.throughDanger)
                    return;
                step *= kDangerCost;
            } else if (cells.danger[v] == 1) {
                if (!rules.throughDanger && !rules.bold && at + kPassMargin >= cells.dangerAt[v])
                    return;
                step *= kSoonCost;
            }
            if (cells.timed[v]) {
                // On and off the cell (two cells' walk) within one clear
                // spell, with a margin either side.
                if (cells.clearBetween &&
                    !cells.clearBetween(v, at - kTimedMargin,
                                        at + 2 * rules.secondsPerCell + kTimedMargin))
                    return;
                step *= kTimedCost;  // crossed, not dwelt in
            }
            if (cost[u] + step < cost[v]) {
                cost[v] = cost[u] + step;
                time[v] = at;
                from[v] = u;
                via[v] = link;
                queue.push({cost[v], v});
            }
        };
        const int uc = grid.col(u), ur = grid.row(u);
        for (int k = 0; k < 8; ++k) {
            const int vc = uc + dc[k], vr = ur + dr[k];
            if (!grid.inside(vc, vr))
                continue;
            // No corner cutting past a wall.
            if (k >= 4 && (!isOpen(grid.index(vc, ur)) || !isOpen(grid.index(uc, vr))))
                continue;
            relax(grid.index(vc, vr), k >= 4 ? 1.4142f : 1.0f, -1);
        }
        for (size_t l = 0; l < cells.links.size(); ++l)
            if (cells.links[l].from == u)
                relax(cells.links[l].to, kLinkCost, static_cast<int>(l));
    }
}

std::vector<int> BotPathSearch::wayTo(int goal) const {
    std::vector<int> way;
    if (!reached(goal))
        return way;
    for (int c = goal; c >= 0; c = from[c]) {
        way.push_back(c);
        if (way.size() > cost.size())
            break;  // a loop cannot happen, but a bad list must not hang
    }
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace sl::game
