// Opens web addresses in the user's browser by starting a launcher program
// (xdg-open) directly, with the address as its single argument.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sl {

/// Starts the launcher for http and https addresses. No shell is involved, so
/// characters such as ; $ ` | & in an address reach the launcher as part of one
/// argument and are never run. The launcher runs in its own process group
/// (a Ctrl-C to the game does not reach the browser), with standard input from
/// /dev/null and standard output sent to standard error, so it cannot take
/// automation input or add lines to the automation output. open() does not wait
/// for it; a background thread reaps it when it exits, so no zombie stays.
class UrlOpener {
public:
    /// `launcher` is a program name looked up in PATH, or a path to one; tests
    /// pass a script that records its arguments.
    explicit UrlOpener(std::string launcher = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    /// True for addresses the opener accepts: "http://" or "https://" (scheme in
    /// any case) followed by a non-empty host, with no control characters
    /// (bytes below 0x20, and 0x7F) anywhere.
    static bool isOpenable(std::string_view url);

    /// Starts the launcher with `url`. Returns false, with a debug log line, when
    /// the address is refused or the launcher cannot be started; true once it
    /// has started (whatever the browser then does).
    [[nodiscard]] bool open(std::string_view url);

    /// Blocks until every launcher this opener started has exited. For tests and
    /// tools that must see the launcher's effects; the game never calls it.
    void waitForLaunchers();

private:
    struct Children;
    std::string launcher_;
    std::shared_ptr<Children> children_;
};

}  // namespace sl
