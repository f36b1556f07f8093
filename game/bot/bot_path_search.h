// The built-in player's way finding over its grid: Dijkstra from the player's
// cell through the cells open now, with the timing of what will see or hurt
// him on the way. Cells a cone sees now are walls (unless he must get out);
// cells it will see soon are passed only when he is through before it comes;
// a timed cell (a quiet hazard, a spinner's sweep) only when it stays clear
// while he is on it. Pad links join cells at no walking time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/bot/bot_grid.h"

namespace sl::game {

/// What the search knows of each cell of a grid, one entry per cell.
struct BotSearchCells {
    std::vector<std::uint8_t> open;    // can be walked on now
    std::vector<std::uint8_t> danger;  // 2: a cone sees it now; 1: soon, for too long
    std::vector<float> dangerAt;       // seconds until a soon-seen cell is seen too long
    std::vector<std::uint8_t> timed;   // crossed only within a clear spell
    /// Whether a timed cell stays clear from `from` to `to` seconds from now.
    std::function<bool(int cell, double from, double to)> clearBetween;
    /// A teleport: standing on `from`, the player can come out on `to`.
    struct Link {
        int from = -1, to = -1;
    };
    std::vector<Link> links;

    /// Sizes every list for `count` cells: all open, nothing seen or timed.
    void reset(int count);
};

class BotPathSearch {
public:
    struct Rules {
        /// Getting out of sight: seen cells may be crossed, at a price.
        bool throughDanger = false;
        /// After a long wait: soon-seen cells are passed without timing.
        bool bold = false;
        float secondsPerCell = 0.0625f;
    };
    static constexpr float kUnreached = 1e30f;
    /// Seconds by which the player must be through a cell before a cone comes.
    static constexpr float kPassMargin = 0.15f;
    /// Seconds a timed cell must stay clear either side of his crossing.
    static constexpr double kTimedMargin = 0.15;

    /// Searches from `start` (a cell of `grid`); results in the lists below.
    void run(const BotGrid& grid, const BotSearchCells& cells, int start, const Rules& rules);

    bool reached(int cell) const { return cell >= 0 && cost[cell] < kUnreached; }
    /// The cells from the start to `goal`, both included; empty if not reached.
    std::vector<int> wayTo(int goal) const;

    std::vector<float> cost;  // the way's price (dearer through danger and hazards)
    std::vector<float> time;  // seconds of walking to the cell
    std::vector<int> from;    // the cell before on the way, or -1
    std::vector<int> via;     // the link that reached the cell, or -1
};

}  // namespace sl::game
