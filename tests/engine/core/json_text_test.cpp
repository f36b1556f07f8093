// Bounded JSON reading: nesting counted outside strings, overflowing numbers and
// deep text refused with a reason.
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sl {
namespace {

TEST(JsonTextTest, NestingDepthCountsBracketsOutsideStrings) {
    const struct {
        const char* text;
        // The deepest level reached, not the number of brackets: the object, array, object and
        // array nested in the third case give 4, while an empty or scalar text gives 0.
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
    // The escape cases pull in opposite directions: an escaped quote must not end the string,
    // while a quote after an escaped backslash must. In the last case the unmatched closers must
    // not push the count below zero, so the single opener still gives 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonNestingDepth(c.text), c.depth);
    }
}

TEST(JsonTextTest, DamagedTextIsRefusedWithAReason) {
    const struct {
        // A std::string rather than a C string, because the last case contains a zero byte; its
        // explicit length of 3 keeps the bytes after it.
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
        // Cut to 40 characters so that a failure in the 120000-character case does not flood the
        // output.
        SCOPED_TRACE(c.text.substr(0, 40));
        nlohmann::json out;
        std::string reason;
        EXPECT_FALSE(parseJsonText(c.text, out, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    nlohmann::json out;
    std::string reason;
    // 128 levels is the deepest text accepted, one below the refused 129. Likewise 1.7e308 still
    // fits a double, whose largest value is about 1.8e308, while 1e400 does not.
    ASSERT_TRUE(parseJsonText(std::string(128, '[') + std::string(128, ']'), out, reason));
    ASSERT_TRUE(parseJsonText(R"({"x": 1.7e308})", out, reason)) << reason;
    EXPECT_EQ(out["x"], 1.7e308);
}

TEST(JsonTextTest, FilesAreCappedAndMustBePlainFiles) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "json_text_files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 5002 bytes, so over the 4096 cap but well under 1 << 20; with the larger cap the same file
    // gets as far as the depth check, where its one array exceeds a limit of 0. Each temporary
    // stream closes at the end of its statement, so the text is on disk before anything loads it.
    std::ofstream(dir / "big.json") << "[" << std::string(5000, ' ') << "]";
    std::ofstream(dir / "deep.json") << std::string(10, '[') << std::string(10, ']');
    std::ofstream(dir / "broken.json") << "{\"a\": [";
    std::ofstream(dir / "ok.json") << R"({"a": [1, 2]})";
    struct Case {
        fs::path file;
        std::uintmax_t maxBytes;
        int maxDepth;
        const char* reason;
        JsonFileFault fault;
    };
    // Unreadable files are told apart from read ones whose text is refused:
    // a store that keeps damaged files aside must leave the first kind alone.
    const Case cases[] = {
        {dir / "big.json", 4096, kMaxJsonDepth, "larger than 4096 bytes", JsonFileFault::Refused},
        {dir / "big.json", 1 << 20, 0, "invalid JSON: nested deeper than 0 levels",
         JsonFileFault::Refused},
        {dir / "deep.json", kMaxJsonFileBytes, 9, "invalid JSON: nested deeper than 9 levels",
         JsonFileFault::Refused},
        {dir / "broken.json", kMaxJsonFileBytes, kMaxJsonDepth,
         "invalid JSON: ", JsonFileFault::Refused},
        {dir, kMaxJsonFileBytes, kMaxJsonDepth, "cannot be read: not a plain file",
         JsonFileFault::Unreadable},
        {dir / "none.json", kMaxJsonFileBytes, kMaxJsonDepth, "not found",
         JsonFileFault::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " " + c.reason);
        nlohmann::json out;
        std::string reason;
        // Starts at None, so the comparison below passes only if the failed load sets it.
        JsonFileFault fault = JsonFileFault::None;
        EXPECT_FALSE(loadJsonFile(c.file, out, reason, c.maxBytes, c.maxDepth, &fault));
        // rfind from position 0 tests for a prefix: the reason has to begin with the expected
        // words, but may go on with parser detail.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        EXPECT_EQ(fault, c.fault);
    }
    nlohmann::json out;
    std::string reason;
    // Starts at Refused so that a successful load has to reset it to None.
    JsonFileFault fault = JsonFileFault::Refused;
    // The limit of 2 is exactly the depth of ok.json, an array inside an object, so the limit
    // itself is allowed.
    ASSERT_TRUE(loadJsonFile(dir / "ok.json", out, reason, kMaxJsonFileBytes, 2, &fault)) << reason;
    EXPECT_EQ(out["a"][1], 2);
    EXPECT_EQ(fault, JsonFileFault::None);
    // The ten levels refused under a limit of 9 pass under the default limits, and the fault
    // pointer may be left out.
    ASSERT_TRUE(loadJsonFile(dir / "deep.json", out, reason)) << reason;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sl
