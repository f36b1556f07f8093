// Preferences: fallbacks, persistence across store objects, distinct integer and
// float types, write-through, and what happens to damaged files.
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sl {
namespace {

using test::TempFolder;

// Takes the prefix by value, so appending changes only the local copy: numbered("f", 3) gives
// "f3".
std::string numbered(std::string prefix, size_t n) {
    return prefix.append(std::to_string(n));
}

// The quotes tie a log search to the whole key: searching for "big" with its quotes cannot match a
// longer word that merely contains those letters.
std::string quoted(std::string_view key) {
    std::string text(1, '"');
    return text.append(key).append(1, '"');
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and its
// own log capture, and no stored key carries over.
class PreferencesTest : public testing::Test {
protected:
    std::string prefsPath() const { return dir.file("prefs.json"); }

    // Replaces whatever the file held. The temporary stream closes at the end of the statement, so
    // the bytes are complete before a store opens the path. Binary mode keeps them exact.
    void writeRaw(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string, so an empty result does not show that
    // the file exists.
    std::string readRaw(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder dir;
    LogCapture log;
};

TEST_F(PreferencesTest, AbsentKeysReadTheFallback) {
    Preferences prefs(prefsPath());
    EXPECT_FALSE(prefs.hasKey("terms"));
    EXPECT_EQ(prefs.getInt("auto"), 0);
    EXPECT_EQ(prefs.getInt("auto", -1), -1);
    EXPECT_EQ(prefs.getFloat("speed"), 0.0f);
    EXPECT_EQ(prefs.getFloat("speed", 7.5f), 7.5f);
    // Reading alone writes nothing.
    EXPECT_TRUE(dir.entries().empty());
    // A missing file is an ordinary first start, not damage, so nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, ValuesPersistAcrossStoreObjects) {
    {
        Preferences prefs(prefsPath());
        prefs.setInt("terms", 1);
        prefs.setInt("auto", -1);
        prefs.setFloat("speed", 6.25f);
        prefs.setFloat("detect", 0.1f);
        prefs.setInt("gone", 3);
        prefs.deleteKey("gone");
        // No save() call: every change is already on the disk.
    }
    Preferences again(prefsPath());
    EXPECT_TRUE(again.hasKey("terms"));
    EXPECT_EQ(again.getInt("terms"), 1);
    EXPECT_EQ(again.getInt("auto"), -1);
    EXPECT_EQ(again.getFloat("speed"), 6.25f);
    EXPECT_EQ(again.getFloat("detect"), 0.1f);
    EXPECT_FALSE(again.hasKey("gone"));
    // The exact listing also shows that the six changes left no temporary files beside the store.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, FloatsSurviveTheFileBitForBit) {
    // Edge cases for a decimal round trip: negative zero, a value below the smallest normal float
    // (about 1.18e-38), the largest finite float, and a whole number. The literal 16777217 is 2^24
    // + 1, which a float cannot hold, so it is already 16777216 here.
    const float values[] = {0.1f, -0.0f, 1e-38f, 3.4028235e38f, 1.0f / 3.0f, 5.0f, 16777217.0f};
    {
        Preferences prefs(prefsPath());
        for (size_t i = 0; i < std::size(values); ++i)
            prefs.setFloat(numbered("f", i), values[i]);
    }
    Preferences again(prefsPath());
    for (size_t i = 0; i < std::size(values); ++i) {
        // 99 is not among the values, so a key lost from the file cannot pass by way of its
        // fallback.
        const float back = again.getFloat(numbered("f", i), 99.0f);
        // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]))
            << values[i];
    }
}

TEST_F(PreferencesTest, IntegersAndFloatsAreDistinctTypes) {
    {
        Preferences prefs(prefsPath());
        prefs.setFloat("speed", 5.0f);  // a whole number, still a float
        prefs.setInt("terms", 1);
        // The fallback differs from the stored 5, so a silent conversion from float to integer
        // would show up as 5 instead of 7.
        EXPECT_EQ(prefs.getInt("speed", 7), 7);
        EXPECT_EQ(prefs.getFloat("terms", 2.5f), 2.5f);
        EXPECT_TRUE(prefs.hasKey("speed"));
    }
    Preferences again(prefsPath());
    EXPECT_EQ(again.getInt("speed", 7), 7);
    EXPECT_EQ(again.getFloat("speed"), 5.0f);
    EXPECT_EQ(again.getFloat("terms", 2.5f), 2.5f);

    // Setting the other type replaces the key.
    again.setInt("speed", 4);
    EXPECT_EQ(again.getInt("speed"), 4);
    EXPECT_EQ(again.getFloat("speed", -1.0f), -1.0f);
    // A fresh store reads the file, so this checks that the new type reached the disk and not just
    // memory.
    EXPECT_EQ(Preferences(prefsPath()).getInt("speed"), 4);
}

TEST_F(PreferencesTest, ExtremeIntegersRoundTrip) {
    {
        Preferences prefs(prefsPath());
        prefs.setInt("min", INT_MIN);
        prefs.setInt("max", INT_MAX);
        prefs.setInt("zero", 0);
    }
    Preferences again(prefsPath());
    // The fallback 1 differs from all three stored values; with the default of 0, a lost "zero"
    // key would go unnoticed.
    EXPECT_EQ(again.getInt("min", 1), INT_MIN);
    EXPECT_EQ(again.getInt("max", 1), INT_MAX);
    EXPECT_EQ(again.getInt("zero", 1), 0);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences prefs(prefsPath());
    prefs.setFloat("speed", 3.0f);
    // A refused value leaves the key as it was: "speed" keeps 3, and "detect", never set before,
    // stays absent. JSON has no number for NaN or infinity.
    prefs.setFloat("speed", std::nanf(""));
    prefs.setFloat("detect", INFINITY);
    EXPECT_EQ(prefs.getFloat("speed"), 3.0f);
    EXPECT_FALSE(prefs.hasKey("detect"));
    EXPECT_TRUE(log.contains("non-finite"));
    EXPECT_EQ(Preferences(prefsPath()).getFloat("speed"), 3.0f);
}

TEST_F(PreferencesTest, DamagedFilesAreKeptAsideAndReadAsEmpty) {
    // Deep enough to overflow the stack of a recursive dump.
    const std::string deep = "{\"k\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    // Covers text that does not parse (cut short, empty, trailing words, a byte that is invalid
    // UTF-8), valid JSON whose top level is not an object, extreme nesting, and a number too large
    // for a double.
    const std::string damaged[] = {"{\"terms\": 1",
                                   "",
                                   "not json",
                                   "[1, 2]",
                                   "\"terms\"",
                                   "null",
                                   "{\"a\": 1} trailing",
                                   std::string("{\"k\": \"\xff\"}"),
                                   deep,
                                   "{\"terms\": 1e400}"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(testing::Message() << "content: " << damaged[i]);
        writeRaw(prefsPath(), damaged[i]);
        // A capture for each round, so log lines from an earlier file cannot satisfy the checks on
        // this one.
        LogCapture capture;
        Preferences prefs(prefsPath());
        EXPECT_FALSE(prefs.hasKey("terms"));
        EXPECT_EQ(prefs.getInt("terms", -5), -5);
        // Names already taken are skipped: round 0 gives prefs.json.bad, round 1 prefs.json.bad.1,
        // round 2 prefs.json.bad.2.
        const std::string aside =
            i == 0 ? prefsPath() + ".bad" : numbered(prefsPath() + ".bad.", i);
        EXPECT_EQ(readRaw(aside), damaged[i]) << aside;
        EXPECT_FALSE(std::filesystem::exists(prefsPath()));
        EXPECT_TRUE(capture.contains("damaged")) << "no log line";
        EXPECT_TRUE(capture.contains(aside));

        // The store works normally afterwards.
        prefs.setInt("terms", 1);
        // The valid file written here is overwritten by the next round. The last one remains,
        // which is the extra entry in the final count: 10 damaged files plus 1.
        EXPECT_EQ(Preferences(prefsPath()).getInt("terms"), 1);
    }
    // Every damaged file is still there, none overwritten by a later one.
    EXPECT_EQ(dir.entries().size(), std::size(damaged) + 1);
}

TEST_F(PreferencesTest, WritesCutShortByAKillAreRemovedWhenTheStoreOpens) {
    writeRaw(prefsPath(), "{\"terms\": 1}");
    // Both leftovers share the ".tmp-" part, so that alone must not be enough to delete a file.
    writeRaw(prefsPath() + ".tmp-Q1w2E3", "{\"ter");
    writeRaw(prefsPath() + ".tmp-other", "{}");  // not from an atomic write
    Preferences prefs(prefsPath());
    EXPECT_EQ(prefs.getInt("terms"), 1);
    EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".tmp-Q1w2E3"));
    EXPECT_TRUE(std::filesystem::exists(prefsPath() + ".tmp-other"));
}

TEST_F(PreferencesTest, OversizedFilesAreSetAside) {
    // The content is valid JSON of just over 2 MiB (2 << 20 is 2097152 bytes), so size is the only
    // reason to set it aside.
    writeRaw(prefsPath(), "{\"pad\": \"" + std::string(2 << 20, 'x') + "\"}");
    Preferences prefs(prefsPath());
    EXPECT_TRUE(std::filesystem::exists(prefsPath() + ".bad"));
    EXPECT_TRUE(log.contains("larger than 1 MiB"));
}

TEST_F(PreferencesTest, WrongTypedEntriesAreIgnoredButNotDropped) {
    // "big" and "neg" lie outside the 32-bit integer range, and 1e39 exceeds the largest float,
    // about 3.4e38. "speed" and "vibration" are well formed and must still be read.
    writeRaw(prefsPath(), R"({"terms": "yes", "speed": 2.5, "auto": true, "big": 99999999999,
                              "neg": -3000000000, "huge": 1e39, "list": [1], "vibration": -1})");
    {
        Preferences prefs(prefsPath());
        EXPECT_EQ(prefs.getFloat("speed"), 2.5f);
        EXPECT_EQ(prefs.getInt("vibration"), -1);
        for (std::string_view key : {"terms", "auto", "big", "neg", "huge", "list"}) {
            EXPECT_FALSE(prefs.hasKey(key)) << key;
            EXPECT_EQ(prefs.getInt(key, 42), 42) << key;
            EXPECT_EQ(prefs.getFloat(key, 4.5f), 4.5f) << key;
            EXPECT_TRUE(log.contains(quoted(key))) << key;
        }
        // One bad entry does not condemn the file: it parses as an object, so it stays in place.
        EXPECT_FALSE(std::filesystem::exists(prefsPath() + ".bad"));

        // A write keeps the entries it did not understand, unless one is replaced.
        prefs.setInt("auto", 1);
        // Deleting works on the file's entry even though hasKey reports this key as absent.
        prefs.deleteKey("list");
    }
    // Parsed directly, because a store would report the entries it ignores as absent and could not
    // show that they survived.
    const auto file = nlohmann::json::parse(readRaw(prefsPath()));
    EXPECT_EQ(file["terms"], "yes");
    EXPECT_EQ(file["big"], 99999999999);
    EXPECT_EQ(file["neg"], -3000000000);
    EXPECT_EQ(file["huge"], 1e39);
    EXPECT_EQ(file["auto"], 1);
    EXPECT_EQ(file["speed"], 2.5);
    EXPECT_FALSE(file.contains("list"));
    EXPECT_EQ(Preferences(prefsPath()).getInt("auto"), 1);
}

TEST_F(PreferencesTest, TheFileIsPlainJsonWithTypedNumbers) {
    {
        Preferences prefs(prefsPath());
        prefs.setInt("terms", 1);
        prefs.setFloat("speed", 5.0f);
    }
    const auto file = nlohmann::json::parse(readRaw(prefsPath()));
    EXPECT_TRUE(file["terms"].is_number_integer());
    EXPECT_TRUE(file["speed"].is_number_float());
    // The fraction carries the type. Written as a bare 5, the value would parse as an integer, and
    // getFloat would return its fallback after reopening.
    EXPECT_NE(readRaw(prefsPath()).find("5.0"), std::string::npos);
}

TEST_F(PreferencesTest, FailedWritesKeepChangesForTheNextTry) {
    const std::string folder = dir.file("data");
    Preferences prefs(folder + "/prefs.json");  // the folder does not exist yet
    prefs.setInt("terms", 1);
    EXPECT_EQ(prefs.getInt("terms"), 1);
    EXPECT_TRUE(log.contains("cannot write"));
    // The value is readable from memory, yet save() still reports failure while the folder is
    // missing.
    EXPECT_FALSE(prefs.save().ok());

    std::filesystem::create_directory(folder);
    // No key is set again in between, so this save has to write the change kept from the failed
    // attempt.
    ASSERT_TRUE(prefs.save().ok());
    EXPECT_EQ(Preferences(folder + "/prefs.json").getInt("terms"), 1);
}

TEST_F(PreferencesTest, AnUnreadableFileIsNeverOverwritten) {
    // A pipe where the file should be cannot be read (and must not hang the
    // store); it must not be replaced by a store holding only the new changes.
    ASSERT_EQ(mkfifo(prefsPath().c_str(), 0600), 0);
    Preferences prefs(prefsPath());
    EXPECT_TRUE(log.contains("not a plain file"));
    prefs.setInt("terms", 1);
    EXPECT_EQ(prefs.getInt("terms"), 1);
    // The change lives in memory only; saving must keep failing, since success would mean the pipe
    // had been replaced.
    EXPECT_FALSE(prefs.save().ok());
    EXPECT_TRUE(std::filesystem::is_fifo(prefsPath()));
    // Neither a set-aside copy nor a temporary file may appear: an unreadable path is left alone,
    // unlike a damaged file, which is renamed.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace sl
