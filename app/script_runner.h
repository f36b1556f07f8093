// The automation script: one command a line, one printed line per command.
// See docs/automation.md for the commands.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/runtime.h"

namespace sl::app {

class ScriptRunner {
public:
    ScriptRunner(Runtime& runtime, std::ostream& out) : rt_(runtime), out_(out) {}

    /// Runs commands until the input ends or `quit`. Returns the exit status:
    /// 0 when every command succeeded, 1 otherwise.
    int run(std::istream& in);
    /// Runs one line; returns false when it failed. Sets quit() on `quit`.
    bool execute(std::string_view line);
    bool quitRequested() const { return quit_; }

private:
    void advanceFrames(long n);
    CommandError advanceSeconds(double seconds);
    CommandError until(std::string_view condition, double maxSeconds);
    std::optional<bool> holds(std::string_view condition, std::string& error);

    Runtime& rt_;
    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace sl::app
