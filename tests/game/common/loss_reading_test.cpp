// The reading of what ended the level, over the orders its events may come in:
// the first cause holds, and a hazard's death in the frame of the loss names
// the hazard. The panel's words and the field's mark both read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/loss_reading.h"

namespace sl::game {
namespace {

// One event and the frame it is heard in; `loss` is the loss event itself.
struct Heard {
    enum { loss, laser, spikes } what;
    std::int64_t frame;
};

struct Order {
    const char* name;
    std::vector<Heard> events;
    LossKind cause;
    bool lost;
    // Which events changed the cause, one a heard event.
    std::vector<bool> changed;
};

class LossOrders : public ::testing::TestWithParam<Order> {};

TEST_P(LossOrders, NamesTheCause) {
    const Order& o = GetParam();
    LossReading r;
    EXPECT_FALSE(r.known());
    std::vector<bool> changed;
    for (const Heard& h : o.events) {
        if (h.what == Heard::loss)
            changed.push_back(r.hearLoss(h.frame));
        else
            changed.push_back(
                r.hearHazard(h.what == Heard::laser ? LossKind::laser : LossKind::spikes, h.frame));
    }
    EXPECT_TRUE(r.known());
    EXPECT_EQ(r.cause(), o.cause);
    EXPECT_EQ(r.lost(), o.lost);
    EXPECT_EQ(changed, o.changed);

    // A listener that joins again (the level is played again) starts afresh.
    r.reset();
    EXPECT_FALSE(r.known());
    EXPECT_FALSE(r.lost());
    EXPECT_TRUE(r.hearHazard(LossKind::spikes, 1));
    EXPECT_EQ(r.cause(), LossKind::spikes);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LossOrders,
    ::testing::Values(
        Order{"seenAlone", {{Heard::loss, 5}}, LossKind::seen, true, {true}},
        Order{"laserThenItsLoss",
              {{Heard::laser, 5}, {Heard::loss, 5}},
              LossKind::laser,
              true,
              {true, false}},
        Order{"laserInTheLossFrame",
              {{Heard::loss, 5}, {Heard::laser, 5}},
              LossKind::laser,
              true,
              {true, true}},
        Order{"spikesBeforeALaterLoss",
              {{Heard::spikes, 5}, {Heard::loss, 11}},
              LossKind::spikes,
              true,
              {true, false}},
        Order{"laserAfterTheLossFrame",
              {{Heard::loss, 5}, {Heard::laser, 6}},
              LossKind::seen,
              true,
              {true, false}},
        Order{"firstHazardHoldsInItsFrame",
              {{Heard::loss, 5}, {Heard::spikes, 5}, {Heard::laser, 5}},
              LossKind::spikes,
              true,
              {true, true, false}},
        Order{"hazardBeforeAnyLoss", {{Heard::laser, 3}}, LossKind::laser, false, {true}},
        Order{"aSecondLossChangesNothing",
              {{Heard::loss, 5}, {Heard::loss, 9}, {Heard::spikes, 9}},
              LossKind::seen,
              true,
              {true, false, false}}),
    [](const ::testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::game
