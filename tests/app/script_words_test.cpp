// How a script line splits into words: the blank-line test and the command
// reader must agree, whatever bytes the line holds.
#include <gtest/gtest.h>

#include "app/script_runner.h"

namespace sl::app {
namespace {

TEST(ScriptWordsTest, SplitsAtEveryKindOfBlankAndNothingElse) {
    using Words = std::vector<std::string>;
    const struct {
        std::string line;
        Words words;
    } cases[] = {
        {"", {}},
        {"\v", {}},
        {"\f", {}},
        {" \t\r\v\f ", {}},
        {"frames 10", {"frames", "10"}},
        {"\vframes\f10\r", {"frames", "10"}},
        {"tap  A/B\tx", {"tap", "A/B", "x"}},
        {std::string("a\0b c", 5), {std::string("a\0b", 3), "c"}},
        {"\xa0x\x85", {"\xa0x\x85"}},  // bytes above 127 are never blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line));
        EXPECT_EQ(splitScriptWords(c.line), c.words);
    }
}

}  // namespace
}  // namespace sl::app
