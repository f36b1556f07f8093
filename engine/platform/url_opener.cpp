// Starting the browser launcher with posix_spawnp, and reaping it off the main thread.
// In the browser build the game already runs in a browser: the address opens
// in a new tab instead.
#include "engine/platform/url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

// Checks a web address, then starts the launcher program with the address as its single argument,
// without a shell, passing on the game's environment through environ. Each started launcher gets a
// detached thread that waits for it, so it does not linger as a zombie. Children holds the count
// of running launchers: open() raises it, the thread lowers it, and waitForLaunchers() blocks
// until it is zero. In the browser build open() returns after asking for a tab and starts no
// process.
extern char** environ;

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, sl_open_in_new_tab, (const char* url), {
    return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0;
});
// clang-format on
#endif

namespace sl {

// Shared between the opener and its waiting threads through a shared_ptr, so it lasts until the
// last of them is done. The mutex guards running.
struct UrlOpener::Children {
    std::mutex mutex;
    std::condition_variable exited;
    int running = 0;

    void finished() {
        std::lock_guard lock(mutex);
        --running;
        exited.notify_all();
    }
};

namespace {

// Takes an unsigned char because bytes of a UTF-8 sequence, 0x80 and up, would be negative in a
// signed char and pass as less than 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The address as it can safely appear in one log line.
std::string printable(std::string_view url) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (isControl(c)) {
            out += "\\x";
            // The high four bits come first, then the low four: a newline, 0x0A, gives 0 and 10
            // and is printed as \x0a.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Spawn settings released on every path out of open().
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    // A copy would make two destructors release the same spawn objects.
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // 0 on success, else an errno value.
    int prepare() {
        if (int e = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0))
            return e;
        // The launcher's standard output joins the game's standard error, so its chatter stays out
        // of the game's standard output.
        if (int e = posix_spawn_file_actions_adddup2(&actions_, 2, 1))
            return e;
        sigset_t none, reset;
        sigemptyset(&none);
        sigemptyset(&reset);
        // Signals the game may ignore must not stay ignored in the browser.
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD})
            sigaddset(&reset, sig);
        // A spawned process inherits the caller's signal mask; the empty set makes it start with
        // no signal blocked.
        if (int e = posix_spawnattr_setsigmask(&attributes_, &none))
            return e;
        if (int e = posix_spawnattr_setsigdefault(&attributes_, &reset))
            return e;
        // Group 0 means a new group led by the launcher, so a Ctrl+C in the game's terminal does
        // not reach it.
        if (int e = posix_spawnattr_setpgroup(&attributes_, 0))
            return e;
        // The mask, default signals and group set above take effect only when their flags are set
        // here.
        return posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

UrlOpener::UrlOpener(std::string launcher)
    : launcher_(std::move(launcher)), children_(std::make_shared<Children>()) {}

UrlOpener::~UrlOpener() = default;

bool UrlOpener::isOpenable(std::string_view url) {
    size_t schemeLength = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength)
        return false;
    const char hostStart = url[schemeLength];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#')
        return false;
    for (const char c : url) {
        if (isControl(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// True means the launcher was started, not that a page appeared; its exit status is not looked at.
bool UrlOpener::open(std::string_view url) {
    if (!isOpenable(url)) {
        logLine("url: refusing to open \"" + printable(url) + "\" (only http and https addresses)");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A browser may refuse a tab the player did not click for; that is its call.
    if (!sl_open_in_new_tab(std::string(url).c_str()))
        logLine("url: the browser opened no tab for \"" + printable(url) + "\"");
    return true;
#endif
    SpawnSettings settings;
    if (int e = settings.prepare()) {
        logLine("url: cannot prepare " + launcher_ + ": " + std::generic_category().message(e));
        return false;
    }
    // The view need not end in a null character and argv needs writable strings, hence an own
    // copy.
    std::string argument(url);
    char* argv[] = {launcher_.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, and looks in PATH when the
    // launcher name has no slash.
    const int e = posix_spawnp(&pid, launcher_.c_str(), settings.actions(), settings.attributes(),
                               argv, environ);
    if (e != 0) {
        logLine("url: cannot start " + launcher_ + ": " + std::generic_category().message(e));
        return false;
    }

    {
        std::lock_guard lock(children_->mutex);
        // Raised before the thread exists; otherwise a quick launcher could bring the count to -1,
        // and waitForLaunchers() could see zero too early.
        ++children_->running;
    }
    // The thread owns a share of the bookkeeping, so it may outlive the opener.
    try {
        std::thread([children = children_, pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            children->finished();
        }).detach();
    } catch (const std::system_error& error) {
        // No thread will lower the count in this case, so it is taken back here, or
        // waitForLaunchers() would never return.
        children_->finished();
        logLine("url: started " + launcher_ + " but cannot watch it (" + error.what() +
                "); it stays a zombie until the game exits");
    }
    return true;
}

void UrlOpener::waitForLaunchers() {
    std::unique_lock lock(children_->mutex);
    // The wait releases the mutex while it sleeps, which lets finished() take it, and returns at
    // once when nothing is running.
    children_->exited.wait(lock, [this] { return children_->running == 0; });
}

}  // namespace sl
