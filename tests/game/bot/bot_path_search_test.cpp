// The built-in player's way finding on small drawn grids: round walls without
// cutting their corners, out of a cone, past cells a cone will see only when
// through in time, over a trap only within its quiet time, and through pads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/bot/bot_cone.h"
#include "game/bot/bot_path_search.h"
#include "game/bot/cycle_clock.h"

namespace sl::game {
namespace {

/// A grid drawn row by row, row 0 at the top (lowest z): '#' a wall, 'X' a
/// cell a cone sees now, 's' one it will see soon, 'h' a timed cell, 'S' the
/// start, 'G' the goal, 'A'/'B' a pad link from A to B.
struct Drawn {
    BotGrid grid;
    BotSearchCells cells;
    int start = -1, goal = -1, padA = -1, padB = -1;

    explicit Drawn(const std::vector<std::string>& rows, float soonAt = 1.0f) {
        grid.rows = static_cast<int>(rows.size());
        grid.cols = static_cast<int>(rows[0].size());
        cells.reset(grid.count());
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.cols; ++c) {
                const int i = grid.index(c, r);
                switch (rows[r][c]) {
                    case '#':
                        cells.open[i] = 0;
                        break;
                    case 'X':
                        cells.danger[i] = 2;
                        break;
                    case 's':
                        cells.danger[i] = 1;
                        cells.dangerAt[i] = soonAt;
                        break;
                    case 'h':
                        cells.timed[i] = 1;
                        break;
                    case 'S':
                        start = i;
                        break;
                    case 'G':
                        goal = i;
                        break;
                    case 'A':
                        padA = i;
                        break;
                    case 'B':
                        padB = i;
                        break;
                    default:
                        break;
                }
            }
        if (padA >= 0 && padB >= 0)
            cells.links.push_back({padA, padB});
    }
    BotPathSearch run(BotPathSearch::Rules rules = {}) const {
        BotPathSearch s;
        s.run(grid, cells, start, rules);
        return s;
    }
};

/// Every step of `way` is to a neighbouring cell or through a link, and none
/// cuts a wall's corner.
void expectWalkable(const Drawn& d, const std::vector<int>& way) {
    for (size_t k = 1; k < way.size(); ++k) {
        const int a = way[k - 1], b = way[k];
        const int dc = d.grid.col(b) - d.grid.col(a), dr = d.grid.row(b) - d.grid.row(a);
        if (a == d.padA && b == d.padB)
            continue;
        ASSERT_TRUE(std::abs(dc) + std::abs(dr) > 0 && std::abs(dc) <= 1 && std::abs(dr) <= 1)
            << "a jump from " << a << " to " << b;
        ASSERT_TRUE(d.cells.open[b]) << "through a wall at " << b;
        if (dc != 0 && dr != 0) {
            EXPECT_TRUE(d.cells.open[d.grid.index(d.grid.col(a) + dc, d.grid.row(a))] &&
                        d.cells.open[d.grid.index(d.grid.col(a), d.grid.row(a) + dr)])
                << "cuts a corner between " << a << " and " << b;
        }
    }
}

TEST(BotPathSearch, GoesRoundWallsWithoutCuttingTheirCorners) {
    const Drawn d({
        "S..#....",
        "...#....",
        "...#..G.",
        "...#....",
        "........",
    });
    const BotPathSearch s = d.run();
    ASSERT_TRUE(s.reached(d.goal));
    const std::vector<int> way = s.wayTo(d.goal);
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.front(), d.start);
    EXPECT_EQ(way.back(), d.goal);
    expectWalkable(d, way);
    // Round the bottom of the wall: through its foot's row.
    bool underWall = false;
    for (int c : way)
        underWall = underWall || (d.grid.row(c) == 4 && d.grid.col(c) == 3);
    EXPECT_TRUE(underWall);
    EXPECT_GT(s.time[d.goal], 0.0f);

    // Two walls touching at a corner leave no way between them.
    const Drawn corner({
        "S#...",
        "#G...",
    });
    EXPECT_FALSE(corner.run().reached(corner.goal));
    EXPECT_TRUE(corner.run().wayTo(corner.goal).empty());
}

TEST(BotPathSearch, KeepsOutOfWhatAConeSees) {
    // A guard in the middle of an open 16 x 16 field looking north (+z), the
    // player south of him, the goal north of him: the way goes round the cone.
    Drawn d(std::vector<std::string>(16, std::string(16, '.')));
    const BotCone cone{false, 7.0f, 35.0f};
    const Vec3 eye{4, 0, 4};
    for (int i = 0; i < d.grid.count(); ++i)
        if (cone.covers(eye, 0, d.grid.centre(i), 0.8f))
            d.cells.danger[i] = 2;
    d.start = d.grid.at({4, 0, 1});
    d.goal = d.grid.at({4, 0, 7.6f});
    ASSERT_EQ(d.cells.danger[d.start], 0);
    ASSERT_EQ(d.cells.danger[d.goal], 2) << "the goal should lie in the cone for the next check";
    EXPECT_FALSE(d.run().reached(d.goal));

    const int behindRight = d.grid.at({7.6f, 0, 7.6f});
    ASSERT_EQ(d.cells.danger[behindRight], 0);
    const BotPathSearch s = d.run();
    ASSERT_TRUE(s.reached(behindRight));
    for (int c : s.wayTo(behindRight))
        EXPECT_EQ(d.cells.danger[c], 0) << "through the cone at cell " << c;

    // Caught inside it, the player may cross it to get out, at a price.
    BotPathSearch::Rules out;
    out.throughDanger = true;
    const BotPathSearch escape = d.run(out);
    EXPECT_TRUE(escape.reached(d.goal));
}

TEST(BotPathSearch, PassesACellSoonSeenOnlyWhenThroughBeforeTheConeComes) {
    // A band the cone will see in `soonAt` s, one cell from the start: about
    // 0.06 s of walking to reach it at 0.0625 s a cell.
    const std::vector<std::string> rows = {
        "S.ss.G",
    };
    struct Case {
        const char* what;
        float soonAt;
        bool bold;
        bool through;
    } cases[] = {
        {"the cone comes late", 1.0f, false, true},
        {"the cone comes before the margin", 0.25f, false, false},
        {"after a long wait the timing is braved", 0.25f, true, true},
    };
    for (const Case& c : cases) {
        const Drawn d(rows, c.soonAt);
        BotPathSearch::Rules rules;
        rules.bold = c.bold;
        EXPECT_EQ(d.run(rules).reached(d.goal), c.through) << c.what;
    }
}

TEST(BotPathSearch, CrossesATrapOnlyWithinItsQuietTime) {
    // A laser band armed 1.6 s of every 3 s, at the 4th and 5th cells; its
    // timing comes from a watched cycle, now 0.1 s into a quiet time.
    const Drawn base({
        "S..hh..G",
    });
    auto laserAt = [](double quietLeft) {
        CycleClock clock;
        clock.start(false, 0);
        clock.see(true, 1.0);
        clock.see(false, 2.6);
        clock.see(true, 4.0);
        clock.see(false, 5.6);  // quiet 1.4 s from 5.6 s
        return std::pair<CycleClock, double>{clock, 5.6 + 1.4 - quietLeft};
    };
    struct Case {
        const char* what;
        double quietLeft;  // seconds of quiet left now
        bool through;
    } cases[] = {
        {"plenty of quiet left", 1.3, true},
        {"it arms while the player would be on it", 0.35, false},
        {"it is about to arm", 0.05, false},
    };
    for (const Case& c : cases) {
        Drawn d = base;
        const auto laser = laserAt(c.quietLeft);
        const CycleClock clock = laser.first;
        const double now = laser.second;
        d.cells.clearBetween = [clock, now](int, double from, double to) {
            return clock.offBetween(now, from, to);
        };
        const BotPathSearch s = d.run();
        EXPECT_EQ(s.reached(d.goal), c.through) << c.what;
        if (s.reached(d.goal)) {
            // Crossed, not dwelt in: the way over the trap is dearer than the walk.
            EXPECT_GT(s.cost[d.goal], 7.0f);
        }
    }
}

TEST(BotPathSearch, ReachesAWalledRoomThroughAPad) {
    const Drawn d({
        "S.A.#...",
        "....#.BG",
        "....#...",
    });
    const BotPathSearch s = d.run();
    ASSERT_TRUE(s.reached(d.goal));
    const std::vector<int> way = s.wayTo(d.goal);
    expectWalkable(d, way);
    EXPECT_EQ(s.via[d.padB], 0) << "the room is reached by the link";
    EXPECT_EQ(s.via[d.goal], -1);
    // Coming out costs no walking time.
    EXPECT_FLOAT_EQ(s.time[d.padB], s.time[d.padA]);

    Drawn noPad = d;
    noPad.cells.links.clear();
    EXPECT_FALSE(noPad.run().reached(d.goal));
}

TEST(BotPathSearch, ReachesNothingFromOffTheGridOrWithListsOfTheWrongSize) {
    Drawn d({"S..G"});
    BotPathSearch s;
    s.run(d.grid, d.cells, -1, {});
    EXPECT_FALSE(s.reached(d.goal));
    s.run(d.grid, d.cells, d.grid.count(), {});
    EXPECT_FALSE(s.reached(d.goal));
    d.cells.danger.pop_back();
    EXPECT_FALSE(d.run().reached(d.goal));
    EXPECT_EQ(d.run().cost.size(), static_cast<size_t>(d.grid.count()));
}

}  // namespace
}  // namespace sl::game
