// The save file as the profile reads and writes it: real files, every field,
// and files that are damaged, foreign or cannot be replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "game/profile/save_layout.h"
#include "game/profile/save_load.h"
#include "game/profile/save_writer.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {
namespace {

// Puts a chosen save file in the fixture's folder, brings the profile up with start(), then
// compares the Singleton fields, the skin catalogue, the bytes on disk and the captured log with
// what that file should lead to. The file and catalogueSize have to be in place before start(),
// because that call does the loading. A second start() in one test acts as a restart in the same
// folder, so a file set aside earlier is still there and the next one takes a higher number.
// Sample and authored values differ (coins 120 against 50), which tells the two sources apart.
class SaveFileTest : public ProfileFixture {
protected:
    bool exists(const std::string& name) const {
        return std::filesystem::exists(folder.file(name));
    }
};

// verifPath() is asked both before and after start(): the folder has no save at first, and the
// start itself writes one, so the answer turns from false to true.
TEST_F(SaveFileTest, TheFileIsTheDataFolderPathFollowedByItsName) {
    EXPECT_EQ(SaveLoad::filePath(std::string("/data/sl")), "/data/sl/playerV.data");
    newWorld();
    EXPECT_EQ(SaveLoad::filePath(*world), folder.path() + "/playerV.data");
    EXPECT_FALSE(SaveLoad::verifPath(*world));
    start();
    EXPECT_TRUE(SaveLoad::verifPath(*world));
}

TEST_F(SaveFileTest, AFileWrittenByDotNetLoadsWithItsKnownValues) {
    const Bytes original = sample("dotnet_playerdata_add.bin");
    ASSERT_FALSE(original.empty());
    writeBytes(savePath(), original);
    // Matches the three entries in each of the sample's lists, and must be set before start()
    // applies them to the catalogue.
    catalogueSize = 3;
    Singleton& p = start();
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.coins, 120);
    EXPECT_TRUE(p.sound);
    EXPECT_EQ(p.AdsSpinVideo, 5);
    // The file holds a null spinDate, which shows in memory as empty text.
    EXPECT_EQ(p.spinDate, "");
    EXPECT_EQ(p.AdsspinDate, DateTime());
    EXPECT_EQ(p.AdsspinDate.kind(), DateTime::Kind::Unspecified);
    const auto& s = catalogue().allSkins;
    // The file stores the states as the numbers 1, 0, 2, so the order here is buyIt, none, useIt.
    EXPECT_EQ(s[0].state, SkinState::buyIt);
    EXPECT_EQ(s[1].state, SkinState::none);
    EXPECT_EQ(s[2].state, SkinState::useIt);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<bool>{s[0].toWatch, s[1].toWatch, s[2].toWatch}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ((std::vector<int>{s[0].nbWatch, s[1].nbWatch, s[2].nbWatch}),
              (std::vector<int>{0, 5, 9}));
    EXPECT_EQ(readBytes(savePath()), original);  // a load never writes

    // Saved back unchanged it is the same file, byte for byte (spinDate stays null).
    p.save();
    EXPECT_EQ(readBytes(savePath()), original);
}

TEST_F(SaveFileTest, EveryFieldSurvivesASaveAndARestart) {
    struct Case {
        const char* what;
        std::string spinDate;
        DateTime date;
        int entries;
    };
    const Case cases[] = {
        {"empty text, zero date, no items", "", DateTime(), 0},
        {"culture text, UTC date", "5/1/2024 1:45:00 PM",
         DateTime(2024, 5, 1, 13, 45, 0, DateTime::Kind::Utc), 3},
        {"non-ASCII text, local date, 200 items", "1 мая 2024 г. 13:45 — 周三",
         DateTime(2024, 5, 1, 13, 45, 0, DateTime::Kind::Local), 200},
        {"unspecified last date", "x", DateTime::maxValue(), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, every case after the first would start from the previous case's save,
        // whose lists have a different length.
        std::filesystem::remove(savePath());
        catalogueSize = c.entries;
        Singleton& p = start();
        p.level = 17;
        p.coins = -5;
        p.sound = false;
        p.AdsSpinVideo = 2;
        p.spinDate = c.spinDate;
        p.AdsspinDate = c.date;
        for (int i = 0; i < c.entries; ++i) {
            Skin& s = catalogue().allSkins[static_cast<std::size_t>(i)];
            // The three patterns have different periods, so shifted or swapped entries show up:
            // entry 7 gets state 3, toWatch false and nbWatch 77.
            s.state = static_cast<SkinState>(i % 4);
            s.toWatch = i % 3 == 0;
            s.nbWatch = i * 11;
        }
        p.save();

        Singleton& q = start();
        EXPECT_EQ(q.level, 17);
        EXPECT_EQ(q.coins, -5);
        EXPECT_FALSE(q.sound);
        EXPECT_EQ(q.AdsSpinVideo, 2);
        EXPECT_EQ(q.spinDate, c.spinDate);
        // Ticks and kind are compared one by one, so a date that keeps its time but loses its kind
        // still fails.
        EXPECT_EQ(q.AdsspinDate.ticks(), c.date.ticks());
        EXPECT_EQ(q.AdsspinDate.kind(), c.date.kind());
        // Stops the test on a wrong size, since the loop below indexes c.entries elements.
        ASSERT_EQ(catalogue().allSkins.size(), static_cast<std::size_t>(c.entries));
        for (int i = 0; i < c.entries; ++i) {
            const Skin& s = catalogue().allSkins[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.state, static_cast<SkinState>(i % 4)) << i;
            EXPECT_EQ(s.toWatch, i % 3 == 0) << i;
            EXPECT_EQ(s.nbWatch, i * 11) << i;
        }
    }
}

TEST_F(SaveFileTest, ADamagedFileIsSetAsideAndTheAuthoredValuesUsed) {
    const Bytes valid = sample("dotnet_playerdata_add.bin");
    // The first half of a real save: it begins correctly and then breaks off, unlike the garbage,
    // which is wrong from its first byte.
    const Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e', 0, 0xff};
    writeBytes(savePath(), garbage);
    Singleton& p = start();
    // 50 is the authored value; the sample would have given 120.
    EXPECT_EQ(p.coins, 50);
    EXPECT_EQ(readBytes(folder.file("playerV.data.bad")), garbage);
    // Started as with no file: the authored values are the new save.
    NrbfReadResult file = fileRecord();
    // The record is worth reading only after an Ok status, so a failure stops here.
    ASSERT_EQ(file.status, NrbfReadStatus::Ok);
    EXPECT_EQ(file.record.coins, 50);

    // Damaged again: the earlier damaged file is kept too.
    writeBytes(savePath(), truncated);
    start();
    EXPECT_EQ(readBytes(folder.file("playerV.data.bad")), garbage);
    EXPECT_EQ(readBytes(folder.file("playerV.data.bad.1")), truncated);
    // An empty file counts as damaged, not as missing: it too is set aside, under the next free
    // number.
    writeBytes(savePath(), {});
    start();
    EXPECT_TRUE(exists("playerV.data.bad.2"));
    EXPECT_EQ(fileRecord().status, NrbfReadStatus::Ok);
}

TEST_F(SaveFileTest, NoTruncationOfASaveIsEverHalfApplied) {
    const Bytes valid = sample("dotnet_playerdata_add.bin");
    // Tries each proper prefix, from 0 bytes up to one byte short of the whole file; the complete
    // file is left out because it would load.
    for (std::size_t n = 0; n < valid.size(); ++n) {
        SCOPED_TRACE(n);
        writeBytes(savePath(), Bytes(valid.begin(), valid.begin() + static_cast<long>(n)));
        Singleton& p = start();
        // These authored values all differ from the sample's (level 3, coins 120, first state 1,
        // second nbWatch 5), so a prefix applied in part would show in one of them.
        ASSERT_EQ(p.level, 2);
        ASSERT_EQ(p.coins, 50);
        ASSERT_EQ(catalogue().allSkins[0].state, SkinState::none);
        ASSERT_EQ(catalogue().allSkins[1].nbWatch, 2);
        ASSERT_EQ(readBytes(folder.file("playerV.data.bad")).size(), n);
        // Frees the name for the next prefix. Otherwise that one would become playerV.data.bad.1
        // and the size check above would read the old file.
        std::filesystem::remove(folder.file("playerV.data.bad"));
    }
}

TEST_F(SaveFileTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    const Bytes garbage = {1, 2, 3};
    writeBytes(savePath(), garbage);
    // Every name a damaged file may take is in use.
    writeBytes(folder.file("playerV.data.bad"), {});
    // Together with the unnumbered name this takes 1000 names, .bad and .bad.1 to .bad.999, so no
    // free one is left.
    for (int n = 1; n < 1000; ++n)
        writeBytes(folder.file("playerV.data.bad." + std::to_string(n)), {});
    LogCapture log;
    Singleton& p = start();
    EXPECT_EQ(p.coins, 50);
    // With nowhere to move the damaged file, the profile still runs on authored values but refuses
    // to save, which keeps the only copy of the player's data.
    EXPECT_TRUE(p.savesRefused());
    p.coins = 60;
    p.save();
    EXPECT_EQ(readBytes(savePath()), garbage);
    EXPECT_TRUE(log.contains("profile not saved"));
}

TEST_F(SaveFileTest, ARootOfAnotherClassIsKeptAsideAndCountsAsNoFile) {
    // One bit flipped in the save class's name makes a save of another class.
    Bytes flipped = sample("dotnet_playerdata_add.bin");
    const std::string_view name = kSaveClassName;
    // Finds the class name by its bytes, so the test does not depend on a fixed offset. Flipping
    // 0x20 changes the case of its fourth letter and keeps the length, so the records after it
    // still line up.
    auto at = std::search(flipped.begin(), flipped.end(), name.begin(), name.end());
    ASSERT_NE(at, flipped.end());
    *(at + 3) ^= 0x20;
    const Bytes list = sample("touki_ListInt32.bin");
    ASSERT_FALSE(list.empty());
    int n = 0;
    // The order matters: the flipped save takes the plain .bad name in the first round, so the
    // list file gets .bad.1 in the second.
    for (const Bytes& other : {flipped, list}) {
        SCOPED_TRACE(n);
        writeBytes(savePath(), other);
        Singleton& p = start();
        EXPECT_EQ(p.coins, 50);
        EXPECT_EQ(p.level, 2);
        // Kept byte for byte before the fresh save took its place.
        const std::string aside = n == 0 ? "playerV.data.bad" : "playerV.data.bad.1";
        EXPECT_EQ(readBytes(folder.file(aside)), other);
        NrbfReadResult file = fileRecord();
        ASSERT_EQ(file.status, NrbfReadStatus::Ok);
        EXPECT_EQ(file.record.coins, 50);
        ++n;
    }
}

TEST_F(SaveFileTest, AnOversizedFileIsKeptAsideUnread) {
    // Sparse: four gigabytes on the folder's books, none on the disk.
    {
        std::ofstream(savePath()).close();
        // Growing a file needs it to exist, hence the empty one made first. The wide type is
        // needed because 4 << 30 is 2^32, too big for a 32-bit int.
        std::filesystem::resize_file(savePath(), std::uintmax_t{4} << 30);
    }
    LogCapture log;
    Singleton& p = start();
    EXPECT_EQ(p.coins, 50);
    EXPECT_EQ(std::filesystem::file_size(folder.file("playerV.data.bad")), std::uintmax_t{4} << 30);
    EXPECT_TRUE(log.contains("larger than 1048576 bytes"));
    EXPECT_EQ(fileRecord().status, NrbfReadStatus::Ok);
    std::filesystem::remove(folder.file("playerV.data.bad"));
}

TEST_F(SaveFileTest, WritesCutShortByAKillAreRemovedAtStart) {
    start();
    Singleton::_instance->coins = 77;
    Singleton::_instance->save();
    // What a kill between the temporary file and the rename leaves behind.
    writeBytes(folder.file("playerV.data.tmp-Ab12Cd"), {1, 2, 3});
    // Both leftovers end in six letters or digits and one of them is empty; "notours" has seven
    // characters, which is why that file stays.
    writeBytes(folder.file("playerV.data.tmp-zzzzzz"), {});
    // Not a temporary file of an atomic write: left alone.
    writeBytes(folder.file("playerV.data.tmp-notours"), {4});
    writeBytes(folder.file("playerV.data.bad"), {5});
    LogCapture log;
    Singleton& p = start();
    // 77 comes from the completed save, so neither leftover was taken for the profile.
    EXPECT_EQ(p.coins, 77);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        names.push_back(e.path().filename().string());
    // The directory iterator gives names in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"playerV.data", "playerV.data.bad",
                                               "playerV.data.tmp-notours", "sightline.lock"}));
    EXPECT_TRUE(log.contains("removed 2 unfinished save(s)"));
}

TEST_F(SaveFileTest, AFileKeepsTheNamesOfTheRuntimeThatWroteIt) {
    GeneralPlayerData old;
    old.coins = 10;
    old.state = {1};
    old.toWatch = {false};
    old.nbWatch = {0};
    old.dialect.library = "Assembly-CSharp, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    old.dialect.intListType =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=2.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    old.dialect.boolListType =
        "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=2.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    // Writes the file directly, without a profile, so its dialect is exactly the one set above.
    ASSERT_TRUE(SaveLoad::write(savePath(), old));
    Singleton& p = start();
    EXPECT_EQ(p.coins, 10);
    p.coins = 20;
    p.save();
    NrbfReadResult file = fileRecord();
    ASSERT_EQ(file.status, NrbfReadStatus::Ok);
    EXPECT_EQ(file.record.coins, 20);
    // The type and library names read at start() went back into the file along with the new coins.
    EXPECT_EQ(file.dialect, old.dialect);
}

/// Limits the size of files this process may write, so a write fails even for
/// root; SIGXFSZ is ignored so that the write reports EFBIG instead.
class FileSizeLimit {
public:
    // Keeps the old limit and handler before changing either. Only the soft limit is lowered, so
    // the destructor may raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        // A refused limit is recorded for the caller to check through ok(); without that check, a
        // save could succeed and the test would mean nothing.
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the limit first, so the signal is still ignored for as long as the small limit
    // holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileWholeAndMemoryUnchanged) {
    Singleton& p = start();
    p.coins = 70;
    p.save();
    const Bytes before = readBytes(savePath());
    p.coins = 999;
    catalogue().allSkins[0].state = SkinState::useIt;
    {
        LogCapture log;
        // The limit covers the whole process, hence the narrow block. 16 bytes is below even the
        // 17-byte message header (one type byte and four 32-bit numbers), so no save can fit.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.ok());
        p.save();
        EXPECT_TRUE(log.contains("profile not saved"));
    }
    EXPECT_EQ(readBytes(savePath()), before);
    // No temporary file is left behind in the folder.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Neither a temporary file nor a .bad file is listed: a failed write does not make the old
    // save count as damaged.
    EXPECT_EQ(names, (std::vector<std::string>{"playerV.data", "sightline.lock"}));
    // Memory was not reverted to the old file, so the next save catches up.
    EXPECT_EQ(p.coins, 999);
    EXPECT_EQ(catalogue().allSkins[0].state, SkinState::useIt);
    // Works now because the limit was lifted at the end of the block.
    p.save();
    EXPECT_EQ(fileRecord().record.coins, 999);
    // useIt is stored as the number 2.
    EXPECT_EQ(fileRecord().record.state[0], 2);
}

TEST_F(SaveFileTest, EachLoadLogsTheFilePath) {
    start();
    // Opened after start(), so the path found below was logged by save(). The search wants a log
    // line equal to the path, not one that contains it.
    LogCapture log;
    Singleton::_instance->save();
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), savePath()), log.lines().end());
}

}  // namespace
}  // namespace sl::game::test
