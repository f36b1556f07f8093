// DataFolder and the file helpers: where the folder is, creating it, reading
// whole files and replacing them atomically.
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/temp_folder.h"

namespace sl {
namespace {

using test::TempFolder;

// Exercises DataFolder and the free file helpers, using a temporary folder of its own in each test
// that touches the disk. Failures come back as a FileStatus, so the tests check ok() and search
// the error text. Content goes out through writeFileAtomically and is read back with readFile,
// directly or through this helper, and the folder listing then shows whether anything else was
// left behind. Path building is tested on strings alone.
std::string readText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(readFile(path, bytes).ok()) << path;
    return std::string(bytes.begin(), bytes.end());
}

TEST(DataFolderTest, DefaultPathFollowsTheDataHomeConvention) {
    // The map stands in for the process environment. An expected nullopt means that no folder can
    // be worked out from it.
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    };
    // An absolute XDG_DATA_HOME wins over HOME, and HOME gets /.local/share added. A trailing
    // slash must not be doubled, which is why /data and /data/ give the same path and a HOME of /
    // gives /.local/share/sightline.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/sightline"},
        {{{"XDG_DATA_HOME", "/data/"}, {"HOME", "/home/u"}}, "/data/sightline"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/sightline"},
        {{{"HOME", "/home/u/"}}, "/home/u/.local/share/sightline"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/sightline"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/u"}}, "/home/u/.local/share/sightline"},
        {{{"HOME", "/"}}, "/.local/share/sightline"},
        {{{"XDG_DATA_HOME", "rel"}}, std::nullopt},
        {{{"HOME", ""}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Behaves like getenv, with a null pointer for an unset variable. The pointer it returns
        // points into the row's own map, which stays unchanged during the call.
        const auto path = DataFolder::defaultPath([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(path, c.expected)
            << "XDG_DATA_HOME="
            << (c.env.count("XDG_DATA_HOME") ? c.env.at("XDG_DATA_HOME") : "(unset)");
    }
}

TEST(DataFolderTest, PathsJoinWithOneSlash) {
    EXPECT_EQ(DataFolder("/a/b").filePath("prefs.json"), "/a/b/prefs.json");
    // A whole run of trailing slashes is dropped, so callers can append a name that starts with a
    // slash.
    EXPECT_EQ(DataFolder("/a/b///").path(), "/a/b");
    // The root is the special case: its slash is also the separator, so the result is /x and not
    // //x.
    EXPECT_EQ(DataFolder("/").filePath("x"), "/x");
    EXPECT_EQ(DataFolder("rel").filePath("x"), "rel/x");
    // The save file's name starts with a slash and is appended to path().
    EXPECT_EQ(DataFolder("/a/b/").path() + "/playerV.data", "/a/b/playerV.data");
}

TEST(DataFolderTest, EnsureExistsCreatesMissingParents) {
    TempFolder dir;
    const DataFolder folder(dir.file("x/y/sightline"));
    // Constructing a DataFolder must not create anything; that is left to ensureExists(). All
    // three levels x, y and sightline are still missing below the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path()));
    ASSERT_TRUE(folder.ensureExists().ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
    // Again, on an existing folder.
    EXPECT_TRUE(folder.ensureExists().ok());
}

TEST(DataFolderTest, EnsureExistsReportsWhatIsInTheWay) {
    TempFolder dir;
    // The unnamed stream is destroyed at the end of the statement, so the file is closed and on
    // the disk before the next call looks at it.
    std::ofstream(dir.file("file")) << "x";

    const FileStatus onFile = DataFolder(dir.file("file")).ensureExists();
    EXPECT_FALSE(onFile.ok());
    EXPECT_NE(onFile.error.find("not a folder"), std::string::npos) << onFile.error;

    // Here the obstacle is a parent that is a regular file. The message must name the folder that
    // was asked for, so that the user can find it.
    const FileStatus underFile = DataFolder(dir.file("file/sub")).ensureExists();
    EXPECT_FALSE(underFile.ok());
    EXPECT_NE(underFile.error.find(dir.file("file/sub")), std::string::npos) << underFile.error;

    EXPECT_FALSE(DataFolder("").ensureExists().ok());
}

TEST(DataFolderTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.file("playerV.data");
    EXPECT_FALSE(fileExists(path));
    ASSERT_TRUE(writeFileAtomically(path, std::string_view("first")).ok());
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(readText(path), "first");

    // The first byte is zero, so code that treated the data as a C string would store nothing. 255
    // is there for code that mistakes it for an end marker.
    const std::vector<std::uint8_t> binary{0, 1, 2, 255, 0, 7};
    ASSERT_TRUE(writeFileAtomically(path, binary).ok());
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readFile(path, back).ok());
    EXPECT_EQ(back, binary);

    // Writing no bytes must leave an empty file, not remove it; readText() fails if the file
    // cannot be read.
    ASSERT_TRUE(writeFileAtomically(path, std::string_view()).ok());
    EXPECT_EQ(readText(path), "");
    // After three writes the target is the sole entry, so no temporary file outlived its rename.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"playerV.data"});
}

TEST(DataFolderTest, FailedWritesLeaveTheOldFileAndNoLitter) {
    TempFolder dir;
    // The target is a folder: the rename fails after the temporary file was written.
    std::filesystem::create_directory(dir.file("taken"));
    const FileStatus onFolder = writeFileAtomically(dir.file("taken"), std::string_view("x"));
    EXPECT_FALSE(onFolder.ok());
    EXPECT_NE(onFolder.error.find(dir.file("taken")), std::string::npos) << onFolder.error;
    // The folder in the way survives and the temporary file has been cleaned up after the failed
    // rename.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"taken"});

    // The folder is missing.
    const FileStatus missing = writeFileAtomically(dir.file("gone/f"), std::string_view("x"));
    // The writer does not create missing folders; callers have to run ensureExists() first.
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
}

TEST(DataFolderTest, ReadingReportsMissingFilesAndFolders) {
    TempFolder dir;
    // Starts filled so that the check below can tell a cleared buffer from an untouched one. A
    // failed read must not leave old bytes that look like file content.
    std::vector<std::uint8_t> bytes{1, 2, 3};
    const FileStatus missing = readFile(dir.file("none"), bytes);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find(dir.file("none")), std::string::npos) << missing.error;
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(readFile(dir.path(), bytes).ok());
    EXPECT_FALSE(fileExists(dir.path()));  // a folder is not a file
    EXPECT_FALSE(fileExists(dir.file("none")));
}

TEST(DataFolderTest, ReadsLargeFilesWhole) {
    TempFolder dir;
    std::vector<std::uint8_t> big(100'000);
    // Neighbouring bytes differ (7, 38, 69 and so on, wrapping at 256), so data shifted by a few
    // bytes would not compare equal.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 31 + 7);
    ASSERT_TRUE(writeFileAtomically(dir.file("big"), big).ok());
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(readFile(dir.file("big"), back).ok());
    EXPECT_EQ(back, big);
}

}  // namespace
}  // namespace sl
