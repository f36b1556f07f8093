// Bounded JSON reading: nesting counted outside strings, overflowing numbers and
// deep text refused with a reason.
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sl {
namespace {

// Feeds nested, broken, oversized and missing JSON to the nesting counter, the text parser and the
// file loader. The depth test pins the counting itself. The next one checks that the parser
// refuses bad text with a reason in its out parameter, and the last that the loader adds its own
// file and size checks. Both limits are probed with sizes just beyond what is allowed or well past
// it.
TEST(JsonTextTest, NestingDepthCountsBracketsOutsideStrings) {
    // In the last case the four stray closers must not take the count below zero, or the final
    // opener would give -3 and not 1.
    const struct {
        const char* text;
        int depth;
    } cases[] = {
        {"1", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"({"a": "[[[[{{{{"})", 1},
        {R"({"a": "\"[[[", "b": [[]]})", 3},
        {R"(["\\", [[]]])", 3},
        {"]]]][", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonNestingDepth(c.text), c.depth);
    }
}

TEST(JsonTextTest, DamagedTextIsRefusedWithAReason) {
    // The text is a std::string because the last case holds a zero byte, which would end a C
    // string after one character.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {std::string(60000, '[') + std::string(60000, ']'), "nested deeper than 128 levels"},
        {std::string(129, '[') + std::string(129, ']'), "nested deeper than 128 levels"},
        {"[1e400]", "out_of_range.406"},
        {R"({"x": -1e999})", "out_of_range.406"},
        {"{\"a\": 1", "parse_error"},
        {std::string("\x01\x00\xff", 3), "parse_error"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, since the first case is 120000 long.
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::json out;
        std::string reason;
        EXPECT_FALSE(parseJsonText(c.text, out, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    nlohmann::json out;
    std::string reason;
    // 128 levels is the deepest text accepted; 129 is refused above.
    ASSERT_TRUE(parseJsonText(std::string(128, '[') + std::string(128, ']'), out, reason));
    ASSERT_TRUE(parseJsonText(R"({"x": 1.7e308})", out, reason)) << reason;
    EXPECT_EQ(out["x"], 1.7e308);
}

TEST(JsonTextTest, FilesAreCappedAndMustBePlainFiles) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "json_text_files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the 5002 bytes are on disk
    // before the load. The content is a valid empty array, which leaves size as the only ground
    // for refusal.
    std::ofstream(dir / "big.json") << "[" << std::string(5000, ' ') << "]";
    std::ofstream(dir / "ok.json") << R"({"a": [1, 2]})";
    nlohmann::json out;
    std::string reason;
    EXPECT_FALSE(loadJsonFile(dir / "big.json", out, reason, 4096));
    EXPECT_EQ(reason, "larger than 4096 bytes");
    EXPECT_FALSE(loadJsonFile(dir, out, reason));
    EXPECT_EQ(reason, "cannot be read: not a plain file");
    EXPECT_FALSE(loadJsonFile(dir / "none.json", out, reason));
    EXPECT_EQ(reason, "cannot be read");
    ASSERT_TRUE(loadJsonFile(dir / "ok.json", out, reason)) << reason;
    EXPECT_EQ(out["a"][1], 2);
    // A failed ASSERT returns before this line, which is why the directory is also cleared at the
    // start.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl
