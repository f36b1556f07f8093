// One program per data folder: the lock is exclusive, named after its holder,
// released when the holder ends however it ends, and only its holder clears
// the unfinished writes in the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/folder_lock.h"
#include "engine/platform/platform_services.h"
#include "tests/support/temp_folder.h"

namespace sl {
namespace {

void touch(const std::string& path) {
    std::ofstream(path) << "{\"ter";
}

TEST(FolderLock, ASecondLockOnAHeldFolderIsRefusedAndNamesTheHolder) {
    test::TempFolder folder;
    auto first = std::make_unique<FolderLock>(folder.path());
    ASSERT_TRUE(first->held()) << first->message();
    const FolderLock second(folder.path());
    EXPECT_EQ(second.state(), FolderLock::State::InUse);
    EXPECT_EQ(second.message(), "data folder " + folder.path() +
                                    " is in use by another game (process " +
                                    std::to_string(::getpid()) + ")");
    // Other folders are unaffected.
    test::TempFolder other;
    EXPECT_TRUE(FolderLock(other.path()).held());
    first.reset();
    EXPECT_TRUE(FolderLock(folder.path()).held());
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
    test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock lock(folder.path());
        const char held = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();  // killed here: no destructor runs
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(FolderLock(folder.path()).state(), FolderLock::State::InUse);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(FolderLock(folder.path()).held());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, OnlyTheHolderRemovesUnfinishedWrites) {
    test::TempFolder folder;
    const std::string unfinished = folder.path() + "/prefs.json.tmp-Ab12Cd";
    touch(unfinished);
    {
        // Another program holds the folder and may be writing that file.
        const FolderLock other(folder.path());
        ASSERT_TRUE(other.held());
        const PlatformServices second(DataFolder(folder.path()), Culture::invariant());
        EXPECT_EQ(second.folderLock().state(), FolderLock::State::InUse);
        EXPECT_TRUE(std::filesystem::exists(unfinished));
    }
    const PlatformServices holder(DataFolder(folder.path()), Culture::invariant());
    EXPECT_TRUE(holder.folderLock().held());
    EXPECT_FALSE(std::filesystem::exists(unfinished));
}

TEST(FolderLock, SavesReportWhetherProgressIsKept) {
    test::TempFolder folder;
    PlatformServices platform(DataFolder(folder.path()), Culture::invariant());
    std::vector<std::string> told;
    platform.onSaveFailed = [&](const std::string& why) { told.push_back(why); };
    EXPECT_TRUE(platform.progressKept());
    platform.reportSave(FileStatus::failure("cannot write x: No space left on device"));
    platform.reportSave(FileStatus::failure("cannot write x: No space left on device"));
    EXPECT_FALSE(platform.progressKept());
    EXPECT_EQ(platform.failedSaves(), 2);
    EXPECT_EQ(told.size(), 2u);
    // The next save that succeeds keeps everything again.
    platform.reportSave(FileStatus::success());
    EXPECT_TRUE(platform.progressKept());
    // A preference write that fails counts too.
    std::filesystem::create_directory(folder.path() + "/prefs.json");
    platform.preferences().setInt("terms", 1);
    EXPECT_FALSE(platform.progressKept());
    EXPECT_NE(told.back().find("prefs.json"), std::string::npos) << told.back();
}

}  // namespace
}  // namespace sl
