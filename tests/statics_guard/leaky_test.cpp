// Tests that break the rule on purpose: each leaves a static of the game
// changed. The test program's guard must fail them; check_guard.sh runs this
// program and expects exactly these failures, named.
#include <gtest/gtest.h>

#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"

namespace {

struct Listener {
    void onStart(bool) {}
};

TEST(Leaky, LeavesAListenerJoined) {
    static Listener listener;
    sl::game::EventController::gameStart.join(listener, &Listener::onStart);
}

TEST(Leaky, LeavesAFlagSet) {
    sl::game::SharedFlags::nbtest = 1;
}

TEST(Leaky, StartsCleanAfterTheLeaksBefore) {
    EXPECT_EQ(sl::game::EventController::handlerCount(), 0u);
    EXPECT_EQ(sl::game::SharedFlags::nbtest, 0);
}

}  // namespace
