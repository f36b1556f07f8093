// The main of every test program: a failed engine or game check fails the
// running test, and in the game's test programs a test that leaves a static of
// the game changed (a listener still joined, a flag set) fails too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/assert.h"

#ifdef SL_GAME_TESTS
#include "game/modules/game_statics.h"
#endif

namespace {

void failTest(const char* condition, const std::string& message, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << "check failed: " << condition << ": " << message;
}

#ifdef SL_GAME_TESTS
/// Runs after each test's fixture is gone: what is still set was left by the
/// test. Reset afterwards so that one leak does not fail every later test.
class StaticsGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { sl::game::resetGameStatics(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& left : sl::game::gameStaticsLeftovers())
            ADD_FAILURE() << "the test left " << left;
        sl::game::resetGameStatics();
    }
};
#endif

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    sl::setAssertHandler(&failTest);
#ifdef SL_GAME_TESTS
    // Ahead of the result printer, so that the test's own line shows the failure.
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new StaticsGuard);
    if (printer)
        listeners.Append(printer);
#endif
    return RUN_ALL_TESTS();
}
