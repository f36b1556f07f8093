// A script run a piece at a time (the browser's frame callback calls
// runStep once per animation frame): each call that says there is more to do
// has run exactly one frame, and the pieces print what the whole run prints,
// with the same exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "tests/game/support/statics_reset.h"
#include "tests/support/temp_folder.h"

namespace sl::app {
namespace {

// Plays each script twice from the same seed, once through `run` and once through repeated
// `runStep` calls, and compares the printed output and the exit status. The whole run comes first
// and supplies the expected values. The stepped run then checks the frame counter around every
// call. Each `StepCase` also names the status that both runs must end with.
struct StepCase {
    const char* name;
    const char* script;
    int status;
};

class ScriptSteps : public ::testing::TestWithParam<StepCase> {
protected:
    std::unique_ptr<Runtime> start(const sl::test::TempFolder& data) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Options o;
        o.headless = true;
        o.dataDir = data.path();
        o.seed = 1;
        o.dt = 0.02f;
        o.assetsDir = std::string(SL_SOURCE_DIR) + "/assets";
        std::string error;
        auto rt = Runtime::create(o, error);
        EXPECT_TRUE(rt) << error;
        return rt;
    }
    game::test::StaticsReset fresh_;
    LogCapture quiet_;
};

TEST_P(ScriptSteps, OneFramePerStepAndTheWholeRunsOutput) {
    const StepCase& c = GetParam();
    std::string whole;
    int wholeStatus = 0;
    {
        // The first runtime and its data folder end with this block, so the second run starts on a
        // new folder with nothing saved by the first.
        sl::test::TempFolder data;
        auto rt = start(data);
        ASSERT_TRUE(rt);
        std::istringstream in(c.script);
        std::ostringstream out;
        ScriptRunner runner(*rt, out);
        wholeStatus = runner.run(in);
        whole = out.str();
    }
    sl::test::TempFolder data;
    auto rt = start(data);
    ASSERT_TRUE(rt);
    std::istringstream in(c.script);
    std::ostringstream out;
    ScriptRunner runner(*rt, out);
    long calls = 0;
    for (;;) {
        const long before = rt->world().time().frameCount;
        // The stream keeps its read position between calls, so the same `in` has to be passed each
        // time.
        const bool more = runner.runStep(in);
        const long ran = rt->world().time().frameCount - before;
        if (!more) {
            // Commands that take no frame must finish within the last call: after `frames 3`, the
            // closing `state` prints without a fourth frame.
            EXPECT_EQ(ran, 0) << "the last call, after call " << calls;
            break;
        }
        ASSERT_EQ(ran, 1) << "call " << calls << " after: " << out.str();
        // Bounds the loop, so a script that never reports its end fails here instead of hanging.
        ASSERT_LT(++calls, 100000) << "the script never ends";
    }
    EXPECT_EQ(out.str(), whole);
    EXPECT_EQ(runner.status(), wholeStatus);
    // The two runs could agree on a wrong status, so it is also held against the case's own.
    EXPECT_EQ(runner.status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptSteps,
    ::testing::Values(StepCase{"Frames", "frames 3\nstate\n", 0},
                      StepCase{"NoFramesBetweenCommands", "frames 0\nseconds 0\nstate\nframes 2\n",
                               0},
                      StepCase{"Seconds", "seconds 0.1\nstate\n", 0},
                      StepCase{"UntilThatHoldsAtOnce", "until scene 0\nframes 1\n", 0},
                      StepCase{"UntilTimesOut", "until scene 99 max 0.1\nstate\n", 1},
                      StepCase{"AFailedCommandGoesOn", "frames 2\nbogus\nframes x\nstate\n", 1},
                      StepCase{"QuitEndsTheRun", "frames 1\nquit\nframes 5\nstate\n", 0},
                      StepCase{"BlankLinesAndComments", "\n# a comment\nframes 1 # two\n\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::app
