// A run hands the process back as it found it: the game's process-wide flags
// (equipped weapon kind, kill permission, ...) outlive scenes by design, but a
// second run in the same process (the level checker plays one per level) must
// start as a fresh game, or it plays differently from the same level alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/runtime.h"
#include "engine/core/log.h"
#include "game/modules/game_statics.h"
#include "tests/game/support/statics_reset.h"
#include "tests/support/temp_folder.h"

namespace sl::app {
namespace {

TEST(RuntimeEnd, LeavesNoGameStaticsForTheNextRun) {
    game::test::StaticsReset fresh;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture quiet;
    sl::test::TempFolder data;
    Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.seed = 1;
    o.dt = 0.02f;
    o.bot = true;
    o.assetsDir = std::string(SL_SOURCE_DIR) + "/assets";
    std::string error;
    auto rt = Runtime::create(o, error);
    ASSERT_TRUE(rt) << error;
    // Into the first level, where the player's weapon sets the shared flags
    // (the profile and the other instances go with their scenes anyway).
    auto flagsSet = [] {
        for (const std::string& s : game::gameStaticsLeftovers())
            if (s.rfind("SharedFlags::", 0) == 0)
                return true;
        return false;
    };
    for (int i = 0; i < 1500 && !flagsSet(); ++i)
        rt->frame();
    ASSERT_TRUE(flagsSet()) << "the run set no flag to check";
    rt.reset();
    EXPECT_EQ(game::gameStaticsLeftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sl::app
