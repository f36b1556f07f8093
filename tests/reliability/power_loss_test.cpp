// Power loss during saves: a child process saves one state after another and is
// killed (SIGKILL) at seeded random moments. After every kill the save file must
// hold one complete state, the last one seen or a later one, never a mixture;
// no file is set aside as damaged; and the next start leaves no temporary file.
//
// SL_POWER_LOSS_KILLS (default 100) and SL_POWER_LOSS_SEED (default 1) in the
// environment set the number of kills and the seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "game/profile/save_load.h"
#include "tests/support/temp_folder.h"

namespace sl::game::test {
namespace {

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

/// Save number k: every member derived from k, the lists and the text of a
/// length that changes with k, so bytes of two saves cannot pass for one.
GeneralPlayerData stateFor(std::int32_t k) {
    GeneralPlayerData d;
    d.level = k;
    d.coins = 1000 + 3 * k;
    d.sound = k % 2 == 0;
    d.AdsSpinVideo = k % 97;
    if (k % 3 != 0)
        d.spinDate = std::string(static_cast<size_t>(k % 40), static_cast<char>('a' + k % 26));
    const int n = 3 + k % 11;
    for (int i = 0; i < n; ++i) {
        d.state.push_back((k + i) % 3);
        d.toWatch.push_back((k + i) % 2 == 1);
        d.nbWatch.push_back(k * 7 + i);
    }
    return d;
}

bool sameState(const GeneralPlayerData& a, const GeneralPlayerData& b) {
    return a.level == b.level && a.coins == b.coins && a.sound == b.sound &&
           a.AdsSpinVideo == b.AdsSpinVideo && a.spinDate == b.spinDate && a.state == b.state &&
           a.toWatch == b.toWatch && a.nbWatch == b.nbWatch;
}

/// The child: saves states first, first + 1, ... until it is killed, writing
/// one byte to `progress` after each save.
[[noreturn]] void saveForever(const std::string& path, std::int32_t first, int progress) {
    for (std::int32_t k = first;; ++k) {
        if (!SaveLoad::write(path, stateFor(k)))
            _exit(3);
        const char done = 1;
        if (::write(progress, &done, 1) != 1)
            _exit(4);
    }
}

TEST(PowerLoss, EveryKillDuringASaveLeavesOneWholeStateAndNoLitter) {
    const long kills = envNumber("SL_POWER_LOSS_KILLS", 100);
    const auto seed = static_cast<std::uint32_t>(envNumber("SL_POWER_LOSS_SEED", 1));
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << kills << " kills");
    sl::test::TempFolder folder;
    const std::string path = SaveLoad::filePath(folder.path());
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> savesFirst(2, 4);
    std::uniform_real_distribution<double> intoNext(0.0, 1.5);
    LogCapture quiet;  // each read logs the file's path

    std::int32_t seen = -1;  // the state the file held after the last kill
    long cutShort = 0;       // kills that landed inside a save
    for (long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill + 1);
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            saveForever(path, seen + 1, progress[1]);
        }
        ::close(progress[1]);
        // Whatever fails below, no child is left saving.
        struct Reaper {
            pid_t pid;
            ~Reaper() {
                if (pid > 0) {
                    ::kill(pid, SIGKILL);
                    waitpid(pid, nullptr, 0);
                }
            }
        } reaper{child};
        // Let a few saves complete and time them, so that the kill lands at a
        // random point of a later one however busy the machine is.
        using Clock = std::chrono::steady_clock;
        const int n = savesFirst(random);
        Clock::time_point firstDone, lastDone;
        for (int i = 0; i < n; ++i) {
            char done = 0;
            ASSERT_EQ(::read(progress[0], &done, 1), 1) << "the child stopped saving";
            (i == 0 ? firstDone : lastDone) = Clock::now();
        }
        const auto period = (lastDone - firstDone) / (n - 1);
        std::this_thread::sleep_for(
            std::chrono::duration_cast<Clock::duration>(period * intoNext(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reaper.pid = 0;
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        SaveLoad::ReadResult read = SaveLoad::read(path);
        ASSERT_EQ(read.status, SaveLoad::ReadStatus::Loaded) << "after state " << seen;
        const GeneralPlayerData& d = *read.data;
        ASSERT_GE(d.level, seen + n) << "the file went back to an earlier state";
        ASSERT_TRUE(sameState(d, stateFor(d.level))) << "a mixture of saves, level " << d.level;
        seen = d.level;

        // The next start clears what the killed write left; nothing else goes.
        cutShort += removeStaleTemporaries(path);
        ASSERT_EQ(folder.entries(), std::vector<std::string>{"playerV.data"});
    }
    // The children did save, and kills did land inside saves.
    EXPECT_GE(seen, 2 * kills - 1);
    if (kills >= 50) {
        EXPECT_GT(cutShort, 0);
    }
    std::cout << "[ power loss ] " << kills << " kills, " << cutShort
              << " inside a save, last state " << seen << "\n";
}

}  // namespace
}  // namespace sl::game::test
