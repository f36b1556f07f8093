// The command line: accepted forms and refused mistakes.
#include <gtest/gtest.h>

#include "app/options.h"

namespace sl::app {
namespace {

// Feeds argument lists to parseOptions and checks both outcomes: a filled set of options, or an
// empty result with the reason in `error`. One list sets many options at once, a table holds lists
// that must each be refused, and the clock has a test of its own for its date format.
TEST(OptionsTest, AcceptsEveryDocumentedOption) {
    std::string error;
    auto o = parseOptions({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--dt", "0.02",
                           "--ads", "rewarded=none", "--culture", "fr-FR", "--script", "-",
                           "--frames", "7", "--screenshot", "a.png"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_EQ(o->adsSpec, "rewarded=none");
    EXPECT_EQ(o->culture, "fr-FR");
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->frames, 7);
    EXPECT_EQ(o->screenshot, "a.png");
}

TEST(OptionsTest, RefusesMistakesWithAMessageNamingTheOption) {
    // The step is bounded on both sides: 0.00009 and 1.5 are refused, while 0.02 passes above.
    // 99999999999 is more than 32 bits hold (4294967295), `--script` lacks its value and the last
    // option is unknown.
    const std::vector<std::vector<std::string>> bad = {
        {"--dt", "0"},      {"--dt", "-1"},      {"--dt", "abc"},  {"--dt", "nan"},
        {"--dt", "1e-30"},  {"--dt", "0.00009"}, {"--dt", "1.5"},  {"--dt", "inf"},
        {"--frames", "-3"}, {"--frames", "2x"},  {"--seed", "-1"}, {"--seed", "99999999999"},
        {"--data-dir", ""}, {"--script"},        {"--frobnicate"},
    };
    for (const auto& args : bad) {
        std::string error;
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_FALSE(parseOptions(args, error));
        // Naming the option is enough here; the rest of the wording is left free.
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(OptionsTest, ClockSetsTheWallClockStartOrIsRefusedWithTheExpectedForm) {
    std::string error;
    auto o = parseOptions({"--clock", "2026-03-01T23:30:00"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->clock, DateTime(2026, 3, 1, 23, 30, 0));
    // Without the option the clock stays unset rather than getting some default time.
    EXPECT_FALSE(parseOptions({}, error)->clock);
    // Not a date at all, a day February does not have, and a date without its time.
    for (const char* bad : {"tomorrow", "2026-02-30T10:00", "2026-03-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseOptions({"--clock", bad}, error));
        EXPECT_NE(error.find("--clock expects a local date and time"), std::string::npos) << error;
    }
    EXPECT_FALSE(parseOptions({"--clock"}, error));
}

}  // namespace
}  // namespace sl::app
