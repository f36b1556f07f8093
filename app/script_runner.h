// The automation script: one command a line, one printed line per command.
// See docs/automation.md for the commands.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/runtime.h"

namespace sl::app {

/// The most frames one command may run (`frames`, `seconds`, `until`): about
/// 4.6 hours of play at the default frame time. A command that would need more
/// is refused, so every command ends.
inline constexpr long kMaxFramesPerCommand = 1'000'000;
/// The longest script line read; a longer one is not a script and ends the run.
inline constexpr size_t kMaxScriptLine = 64 * 1024;

/// The words of a script line, split at spaces, tabs, carriage returns,
/// vertical tabs and form feeds (nothing else counts as white space, whatever
/// the locale). A line with no words is blank.
std::vector<std::string> splitScriptWords(std::string_view line);

class ScriptRunner {
public:
    /// `maxFrames` bounds the frames of one command (tools may lower it).
    ScriptRunner(Runtime& runtime, std::ostream& out, long maxFrames = kMaxFramesPerCommand)
        : rt_(runtime), out_(out), maxFrames_(maxFrames) {}

    /// Runs commands until the input ends or `quit`. Returns the exit status:
    /// 0 when every command succeeded, 1 otherwise.
    int run(std::istream& in);
    /// The same run a piece at a time, for a loop that must not block (the
    /// browser's frame callback): runs commands until one frame has run or
    /// the run is over. True while there is more to do; status() then tells
    /// the run's exit status. run() is runStep() until it returns false.
    bool runStep(std::istream& in);
    int status() const;
    /// Runs one line; returns false when it failed. Sets quit() on `quit`.
    bool execute(std::string_view line);
    bool quitRequested() const { return quit_; }

private:
    using Args = std::span<const std::string>;
    /// What a command prints: "ok", a JSON object, or "error: <reason>".
    /// A command that runs frames leaves a Wait instead and prints when it ends.
    struct Reply {
        CommandError error;
        std::string text = "ok";
        bool waits = false;
    };
    /// The frames a command still runs: a count, a stretch of unscaled
    /// time, or until a condition holds.
    struct Wait {
        enum class Kind { Frames, Seconds, Until } kind = Kind::Frames;
        long frames = 0;     // Frames: how many
        double seconds = 0;  // Seconds: how long; Until: the most
        std::string condition;
        double start = 0;   // unscaled time when the command began
        long ran = 0;       // frames run so far
        long releases = 0;  // pointer releases seen when the command began
    };
    struct Command;
    static const Command* findCommand(std::string_view name);

    Reply frames(Args args);
    Reply seconds(Args args);
    Reply state(Args args);
    Reply get(Args args);
    Reply until(Args args);
    Reply tap(Args args);
    Reply slide(Args args);
    Reply where(Args args);
    Reply stick(Args args);
    Reply key(Args args);
    Reply bot(Args args);
    Reply input(Args args);
    Reply ads(Args args);
    Reply screenshot(Args args);
    Reply clock(Args args);
    Reply quit(Args args);

    /// Frames needed for `seconds` of unscaled time, or an error past the bound.
    CommandError framesFor(double seconds, const char* command, long& frames) const;
    Reply startWait(Wait wait);
    /// Starts one line's command; true when it waits (runs frames), false
    /// when it is done and its line printed.
    bool begin(std::string_view line);
    /// Runs at most one frame of the waiting command, printing its line
    /// when it ends. Returns whether a frame ran.
    bool stepWait();
    /// One step of the wait: whether it is over (with its outcome in `result`),
    /// after running one frame or none.
    bool waitStep(Wait& w, CommandError& result);
    void finish(const Reply& reply);
    /// Whether any of the conditions joined by "or" holds.
    /// `releasesAtStart`: the pointer releases seen when the command began.
    std::optional<bool> holdsAny(std::string_view condition, long releasesAtStart,
                                 std::string& error);
    std::optional<bool> holds(std::string_view condition, long releasesAtStart, std::string& error);

    Runtime& rt_;
    std::ostream& out_;
    long maxFrames_;
    bool quit_ = false;
    std::optional<Wait> wait_;
    bool lastOk_ = true;  // the last finished command succeeded
    bool allOk_ = true;
    bool ended_ = false;  // the input is over (or was not a script)
    bool notScript_ = false;
    long lineNumber_ = 0;
    std::string line_;
};

}  // namespace sl::app
