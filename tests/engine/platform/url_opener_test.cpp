// UrlOpener: only web addresses are opened, each reaches the launcher as one
// argument with nothing run by a shell, and the launcher is reaped.
#include "engine/platform/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

namespace sl {
namespace {

using test::TempFolder;

// A launcher that records its arguments (count, then each in <>) and what it
// read from standard input; with a file "noisy" beside it, it also writes a line
// to standard output.
class RecordingLauncher {
public:
    RecordingLauncher() {
        std::ofstream(script()) << "#!/bin/sh\n"
                                   "dir=$(dirname \"$0\")\n"
                                   "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '<%s>\\n' "
                                   "\"$a\"; done; } > \"$dir/args.tmp\"\n"
                                   "IFS= read -r line; printf '%s' \"$line\" > \"$dir/stdin.txt\"\n"
                                   "if [ -e \"$dir/noisy\" ]; then echo 'launcher output'; fi\n"
                                   "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n";
        chmod(script().c_str(), 0755);
    }

    std::string script() const { return dir.file("launcher.sh"); }
    std::string file(const std::string& name) const { return dir.file(name); }
    bool ran() const { return std::filesystem::exists(file("args.txt")); }

    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void clear() const { std::filesystem::remove(file("args.txt")); }

    TempFolder dir;
};

TEST(UrlOpenerTest, AnAddressArrivesAsOneArgumentAndIsNeverRun) {
    RecordingLauncher launcher;
    UrlOpener opener(launcher.script());
    const std::string marker = launcher.file("pwned");
    const std::string urls[] = {
        "https://x/;touch " + marker,
        "https://x/$(touch " + marker + ")",
        "https://x/`touch " + marker + "`",
        "http://x/a b&c|d>" + marker + "'e\"f\\g*",
        "https://example.com/path?q=1&r=2#frag",
        "HTTPS://Example.COM/\xC3\xA9t\xC3\xA9",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        launcher.clear();
        ASSERT_TRUE(opener.open(url));
        opener.waitForLaunchers();
        EXPECT_EQ(launcher.read("args.txt"), "1\n<" + url + ">\n");
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
}

TEST(UrlOpenerTest, OnlyWebAddressesAreOpened) {
    RecordingLauncher launcher;
    UrlOpener opener(launcher.script());
    using namespace std::string_view_literals;
    const std::string_view refused[] = {
        ""sv,
        "file:///etc/passwd"sv,
        "javascript:alert(1)"sv,
        "ftp://example.com/"sv,
        "mailto:someone@example.com"sv,
        "-https://x"sv,
        " https://x"sv,
        "https:x"sv,
        "https://"sv,
        "https:///etc/passwd"sv,
        "https://x/\nrm -rf ~"sv,
        "https://x/\rline"sv,
        "https://x/\ttab"sv,
        "https://x/\x7f"sv,
        "https://x/\0hidden"sv,
    };
    for (const std::string_view url : refused) {
        LogCapture log;
        EXPECT_FALSE(UrlOpener::isOpenable(url)) << url;
        EXPECT_FALSE(opener.open(url)) << url;
        EXPECT_TRUE(log.contains("refusing")) << url;
    }
    // Control characters are escaped in the log line.
    LogCapture log;
    (void)opener.open("https://x/\nfake log line");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\\x0a"), std::string::npos) << log.lines()[0];

    opener.waitForLaunchers();
    EXPECT_FALSE(launcher.ran());

    for (std::string_view url : {"http://x", "https://x/", "HtTp://localhost:8080/a?b#c"}) {
        EXPECT_TRUE(UrlOpener::isOpenable(url)) << url;
    }
}

TEST(UrlOpenerTest, AMissingLauncherIsReportedAsNotStarted) {
    TempFolder dir;
    LogCapture log;
    UrlOpener opener(dir.file("no-such-launcher"));
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_TRUE(log.contains("cannot start"));
    opener.waitForLaunchers();  // nothing was started, so nothing to wait for
}

TEST(UrlOpenerTest, TheLauncherIsReapedAndKeepsOffTheAutomationStreams) {
    RecordingLauncher launcher;
    // Stand-ins for the automation streams: a script on standard input, results
    // on standard output.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(write(input[1], "frames 10\n", 10), 10);
    close(input[1]);
    std::ofstream(launcher.file("noisy")) << "";
    const int out = ::open(launcher.file("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(launcher.file("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    fflush(stdout);
    fflush(stderr);
    const int savedIn = dup(0), savedOut = dup(1), savedErr = dup(2);
    dup2(input[0], 0);
    dup2(out, 1);
    dup2(err, 2);

    bool started = false;
    {
        UrlOpener opener(launcher.script());
        started = opener.open("https://example.com/");
        opener.waitForLaunchers();
    }

    dup2(savedIn, 0);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    for (int fd : {savedIn, savedOut, savedErr, input[0], out, err})
        close(fd);

    ASSERT_TRUE(started);
    ASSERT_TRUE(launcher.ran());
    EXPECT_EQ(launcher.read("stdin.txt"), "");  // read from /dev/null
    EXPECT_EQ(launcher.read("stdout.txt"), "");
    EXPECT_EQ(launcher.read("stderr.txt"), "launcher output\n");
    // No child left: the launcher was waited for, so it is not a zombie.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace sl
