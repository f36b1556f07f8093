// Script commands. Each prints exactly one line: "ok", a JSON object, or
// "error: <reason>". The commands are one table: name, number of arguments,
// usage, handler.
#include "app/script_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "app/state_report.h"

namespace sl::app {

namespace {

// `until` gives up after this much unscaled time unless told otherwise.
constexpr double kDefaultUntilSeconds = 60.0;

// '\r' counts as space, so scripts with Windows line endings split cleanly. '\n' is left out
// because readLine has already removed it.
bool isScriptSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The whole word must be a number: "5x" fails because parsing stops before the end, and "inf" and
// "nan" parse but fail the finite test. from_chars ignores the locale and takes no leading '+'.
bool toDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// "3.0" is refused because parsing stops at the dot, and a value too big for a long is refused
// through `ec`.
bool toLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

enum class LineRead { Line, End, TooLong };

/// One line without its '\n', at most kMaxScriptLine characters.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading goes straight to the stream buffer, which does not touch the stream's state, so the
    // end-of-file bit is set by hand below.
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without '\n' is still a line; the next call finds nothing and reports
            // End.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n')
            return LineRead::Line;
        // Tested after '\n', so a line of exactly kMaxScriptLine characters passes and one more is
        // too long. This also bounds memory on input that has no line breaks.
        if (line.size() == kMaxScriptLine)
            return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace

std::vector<std::string> splitScriptWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isScriptSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !isScriptSpace(line[i]))
            ++i;
        // Trailing space leaves an empty run at the end of the line, which must not become a word.
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

struct ScriptRunner::Command {
    std::string_view name;
    // Both limits count the words after the command's name and are checked by begin(), so handlers
    // may index up to minArgs without testing.
    size_t minArgs, maxArgs;
    std::string_view usage;
    Reply (ScriptRunner::*handler)(Args);
};

// The table is static, so the returned pointer stays valid; null means there is no such command.
const ScriptRunner::Command* ScriptRunner::findCommand(std::string_view name) {
    static constexpr size_t kAny = SIZE_MAX;
    static const Command commands[] = {
        {"frames", 1, 1, "frames N", &ScriptRunner::frames},
        {"seconds", 1, 1, "seconds S", &ScriptRunner::seconds},
        {"state", 0, 0, "state", &ScriptRunner::state},
        {"get", 1, 1, "get PATH", &ScriptRunner::get},
        {"until", 1, kAny, "until COND [or COND]... [max S]", &ScriptRunner::until},
        {"tap", 1, 2, "tap TARGET [ARG]", &ScriptRunner::tap},
        {"slide", 2, 2, "slide PATH VALUE", &ScriptRunner::slide},
        {"where", 1, 2, "where TARGET [ARG]", &ScriptRunner::where},
        {"stick", 2, 2, "stick X Y", &ScriptRunner::stick},
        {"key", 2, 2, "key NAME down|up", &ScriptRunner::key},
        {"bot", 1, 1, "bot on|off", &ScriptRunner::bot},
        {"input", 1, 1, "input on|off", &ScriptRunner::input},
        {"ads", 1, 1, "ads SPEC", &ScriptRunner::ads},
        {"screenshot", 1, 1, "screenshot FILE", &ScriptRunner::screenshot},
        {"clock", 1, 1, "clock +DURATION", &ScriptRunner::clock},
        {"quit", 0, 0, "quit", &ScriptRunner::quit},
    };
    for (const Command& c : commands) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

int ScriptRunner::run(std::istream& in) {
    while (runStep(in)) {
    }
    return status();
}

// One failed command is enough for exit code 1, even if later ones succeed, and so is a scene that
// failed to load.
int ScriptRunner::status() const {
    return !notScript_ && allOk_ && !rt_.failed() ? 0 : 1;
}

// Runs at most one frame per call, so the caller gets control back between frames. Commands that
// need no frame are worked through in the same call. False means the script is over.
bool ScriptRunner::runStep(std::istream& in) {
    for (;;) {
        // A pending wait goes first: the next line is not read until the current command has given
        // its answer.
        if (wait_) {
            bool ran = stepWait();
            if (!wait_)
                out_.flush();
            // A wait can end without running a frame, for instance when its condition already
            // holds; then the loop moves on to the next command.
            if (ran)
                return true;
            continue;
        }
        if (quit_ || ended_)
            return false;
        LineRead r = readLine(in, line_);
        ++lineNumber_;
        if (r == LineRead::End) {
            ended_ = true;
            return false;
        }
        if (r == LineRead::TooLong) {
            // Not a script (random bytes, a device): stop rather than guess.
            out_ << "error: line " << lineNumber_ << " is longer than " << kMaxScriptLine
                 << " characters; stopping\n";
            out_.flush();
            ended_ = notScript_ = true;
            return false;
        }
        // A '#' starts a comment anywhere, even inside a word, so no argument read from a script
        // can contain one.
        if (auto hash = line_.find('#'); hash != std::string::npos)
            line_.erase(hash);
        // Blank and comment-only lines are dropped here without a reply; passed to begin() they
        // would count as failed commands.
        if (splitScriptWords(line_).empty())
            continue;
        // False means the reply is already written. Flushing it lets a program that drives the
        // script through a pipe read it before sending the next line.
        if (!begin(line_))
            out_.flush();
    }
}

// Runs one command to its end, including every frame it waits for. No wait may be pending on
// entry, because startWait() would replace it. Unlike runStep(), it does not strip '#' comments.
bool ScriptRunner::execute(std::string_view line) {
    if (begin(line)) {
        while (wait_)
            stepWait();
    }
    return lastOk_;
}

// Returns true when the command has started a wait, whose reply stepWait() writes later; otherwise
// the reply is written before returning.
bool ScriptRunner::begin(std::string_view line) {
    auto words = splitScriptWords(line);
    Reply reply;
    if (words.empty()) {
        reply.error = "empty command";
    } else if (const Command* c = findCommand(words[0]); !c) {
        reply.error = "unknown command '" + words[0] + "'";
    } else if (size_t n = words.size() - 1; n < c->minArgs || n > c->maxArgs) {
        reply.error = "usage: " + std::string(c->usage);
    } else {
        // The arguments are a view into the local `words` and die with this call, so a handler
        // that starts a wait must copy what it needs, as until() does with its condition.
        reply = (this->*c->handler)(Args(words).subspan(1));
    }
    if (reply.waits)
        return true;
    finish(reply);
    return false;
}

void ScriptRunner::finish(const Reply& reply) {
    // `lastOk_` holds the result of this command alone, for execute(); `allOk_` never turns true
    // again once false, for status().
    lastOk_ = !reply.error;
    allOk_ = allOk_ && lastOk_;
    if (reply.error)
        out_ << "error: " << *reply.error << '\n';
    else
        out_ << reply.text << '\n';
}

// --- Advancing time ---

CommandError ScriptRunner::framesFor(double seconds, const char* command, long& frames) const {
    // Rounds up to whole frames. With a frame time of 0.25, 1.1 seconds is 4.4 and gives 5. The
    // small subtraction keeps a division that lands a hair above a whole number from adding a
    // frame.
    double n = std::ceil(seconds / static_cast<double>(rt_.options().dt) - 1e-6);
    // Written as a negation so that a NaN is refused too, and done before the cast, which is
    // undefined for a value that does not fit a long.
    if (!(n <= static_cast<double>(maxFrames_)))
        return std::string(command) + " would run more than " + std::to_string(maxFrames_) +
               " frames";
    frames = std::max(0L, static_cast<long>(n));
    return std::nullopt;
}

ScriptRunner::Reply ScriptRunner::startWait(Wait wait) {
    // The clock and the release count are taken now, so time and releases from before the command
    // do not count towards it.
    wait.start = rt_.world().time().unscaledTime;
    if (rt_.hooks().pointerReleases)
        wait.releases = rt_.hooks().pointerReleases();
    wait_ = std::move(wait);
    Reply r;
    // Tells begin() to hold back the reply until the wait ends.
    r.waits = true;
    return r;
}

// Advances the pending wait by one step and returns whether a frame ran; `wait_` must be set. When
// the wait is over, it is cleared and its reply written.
bool ScriptRunner::stepWait() {
    long before = wait_->ran;
    CommandError result;
    if (waitStep(*wait_, result)) {
        // The last step may or may not have run a frame: a scene that fails to load ends the wait
        // after one, a target already met ends it before one. Comparing the counts tells them
        // apart.
        bool ran = wait_->ran != before;
        wait_.reset();
        finish({result});
        return ran;
    }
    return true;
}

// Returns true when the wait is over, with `result` set if it failed. Each kind tests its end
// before running a frame, so a wait that is already satisfied costs none.
bool ScriptRunner::waitStep(Wait& w, CommandError& result) {
    // Returns true, ending the wait, only when the run has a scene that failed to load.
    auto frame = [&] {
        rt_.frame();
        ++w.ran;
        if (!rt_.failed())
            return false;
        result = "scene failed to load: " + rt_.world().sceneError();
        return true;
    };
    double elapsed = rt_.world().time().unscaledTime - w.start;
    switch (w.kind) {
        case Wait::Kind::Frames:
            // `frames 3` takes four steps: three run a frame, and the fourth sees ran == 3 and
            // ends without one, which lets runStep() go on to the next command in the same call.
            if (w.ran < w.frames && !rt_.failed())
                return frame();
            if (rt_.failed())
                result = "scene failed to load: " + rt_.world().sceneError();
            return true;
        case Wait::Kind::Seconds:
            // The frame count bounds the wait whatever the clock does.
            if (!(elapsed + 1e-9 < w.seconds))
                return true;
            // Tested after the time, so a wait that reaches its time on the last allowed frame
            // still succeeds.
            if (w.ran == maxFrames_) {
                result = "more than " + std::to_string(maxFrames_) + " frames";
                return true;
            }
            return frame();
        case Wait::Kind::Until: {
            std::string error;
            // Evaluated afresh before each frame. No value means the condition cannot be judged,
            // which ends the wait with the error instead of running into the timeout.
            auto h = holdsAny(w.condition, w.releases, error);
            if (!h) {
                result = error;
                return true;
            }
            if (*h)
                return true;
            // Tested after the condition, so one that comes true on the last frame succeeds, and
            // `max 0` checks exactly once without running a frame.
            if (elapsed + 1e-9 >= w.seconds || w.ran == maxFrames_) {
                result = "timeout";
                return true;
            }
            return frame();
        }
    }
    return true;
}

std::optional<bool> ScriptRunner::holdsAny(std::string_view condition, long releasesAtStart,
                                           std::string& error) {
    // "A or B or C": every part is checked, so a mistake in a later one is
    // reported even while an earlier one holds.
    auto words = splitScriptWords(condition);
    // Starts with one empty part, and each "or" opens another: "scene 2 or active A" gives "scene
    // 2" and "active A". A leading, trailing or doubled "or" leaves an empty part, refused below.
    std::vector<std::string> parts(1);
    for (const std::string& w : words) {
        if (w == "or") {
            parts.emplace_back();
            continue;
        }
        parts.back() += (parts.back().empty() ? "" : " ") + w;
    }
    bool any = false;
    for (const std::string& part : parts) {
        if (part.empty()) {
            error = "until needs a condition on each side of 'or'";
            return std::nullopt;
        }
        auto h = holds(part, releasesAtStart, error);
        if (!h)
            return std::nullopt;
        any = any || *h;
    }
    return any;
}

// Judges a single condition. False means keep waiting; no value, with `error` set, means that
// waiting is pointless.
std::optional<bool> ScriptRunner::holds(std::string_view condition, long releasesAtStart,
                                        std::string& error) {
    auto words = splitScriptWords(condition);
    if (words.empty()) {
        error = "until needs a condition";
        return std::nullopt;
    }
    if (words[0] == "scene") {
        long n = 0;
        if (words.size() != 2 || !toLong(words[1], n)) {
            error = "usage: until scene N";
            return std::nullopt;
        }
        return rt_.world().activeScene() == n;
    }
    if (words[0] == "active") {
        if (words.size() != 2) {
            error = "usage: until active PATH";
            return std::nullopt;
        }
        return rt_.world().find(words[1]) != nullptr;
    }
    if (words[0] == "released") {
        // A person's finger or mouse button let go since the command began:
        // a script that waits for someone at the window (or a page's test).
        if (words.size() != 1) {
            error = "usage: until released";
            return std::nullopt;
        }
        if (!rt_.hooks().pointerReleases) {
            error = "no interface";
            return std::nullopt;
        }
        // Compares with the count startWait() stored, so it takes at least one release after the
        // command began.
        return rt_.hooks().pointerReleases() > releasesAtStart;
    }
    // The hook is asked only about single words that are not built in above. When it gives no
    // value, the word falls through to the errors below.
    if (words.size() == 1 && rt_.hooks().condition) {
        if (auto r = rt_.hooks().condition(words[0]))
            return r;
    }
    if (words[0] == "win" || words[0] == "loss") {
        error = "not available yet";
        return std::nullopt;
    }
    error = "unknown condition '" + std::string(condition) + "'";
    return std::nullopt;
}

// --- The commands ---

ScriptRunner::Reply ScriptRunner::frames(Args args) {
    long n = 0;
    // Zero is allowed: the wait then ends on its first step without running a frame.
    if (!toLong(args[0], n) || n < 0)
        return {"frames expects a whole number of at least 0"};
    if (n > maxFrames_)
        return {"frames runs at most " + std::to_string(maxFrames_) + " frames at a time"};
    Wait w;
    w.frames = n;
    return startWait(std::move(w));
}

ScriptRunner::Reply ScriptRunner::seconds(Args args) {
    double s = 0;
    long n = 0;
    if (!toDouble(args[0], s) || s < 0)
        return {"seconds expects a number of at least 0"};
    // Only the limit check matters here: a request that is too long fails at once instead of after
    // many frames. The wait itself ends by the clock, not by `n`.
    if (auto err = framesFor(s, "seconds", n))
        return {err};
    Wait w;
    w.kind = Wait::Kind::Seconds;
    w.seconds = s;
    return startWait(std::move(w));
}

ScriptRunner::Reply ScriptRunner::state(Args) {
    // A Reply takes its error first, so results are passed after an empty error, while the
    // one-string replies elsewhere are failures.
    return {std::nullopt, stateReport(rt_).dump()};
}

ScriptRunner::Reply ScriptRunner::get(Args args) {
    if (const Object* o = rt_.world().find(args[0], true))
        return {std::nullopt, objectReport(*o).dump()};
    return {"no object at '" + args[0] + "'"};
}

ScriptRunner::Reply ScriptRunner::until(Args args) {
    // until COND... [max S]
    double maxS = kDefaultUntilSeconds;
    size_t condWords = args.size();
    // "max" is special only as the last word but one. `until max 5` therefore leaves an empty
    // condition, which fails when the wait is first checked.
    if (args.size() >= 2 && args[args.size() - 2] == "max") {
        long n = 0;
        if (!toDouble(args.back(), maxS) || maxS < 0)
            return {"max expects seconds"};
        if (auto err = framesFor(maxS, "until", n))
            return {err};
        condWords -= 2;
    }
    // Joined into a string of its own because the wait outlives `args`; holdsAny() splits it again
    // at each check.
    std::string c;
    for (size_t i = 0; i < condWords; ++i)
        c += (c.empty() ? "" : " ") + args[i];
    Wait w;
    w.kind = Wait::Kind::Until;
    w.seconds = maxS;
    w.condition = std::move(c);
    return startWait(std::move(w));
}

ScriptRunner::Reply ScriptRunner::tap(Args args) {
    if (!rt_.hooks().tap)
        return {"not available yet"};
    std::optional<std::string> arg;
    if (args.size() == 2)
        arg = args[1];
    // The hook's error, if any, becomes the reply; an empty one means success.
    return {rt_.hooks().tap(args[0], arg)};
}

ScriptRunner::Reply ScriptRunner::where(Args args) {
    if (!rt_.hooks().where)
        return {"not available yet"};
    std::optional<std::string> arg;
    if (args.size() == 2)
        arg = args[1];
    nlohmann::json place;
    if (auto err = rt_.hooks().where(args[0], arg, place))
        return {err};
    return {std::nullopt, place.dump()};
}

ScriptRunner::Reply ScriptRunner::slide(Args args) {
    double v = 0;
    if (!toDouble(args[1], v))
        return {"slide expects a number"};
    if (!rt_.hooks().slide)
        return {"not available yet"};
    return {rt_.hooks().slide(args[0], static_cast<float>(v))};
}

ScriptRunner::Reply ScriptRunner::stick(Args args) {
    double x = 0, y = 0;
    // Each axis is checked by itself, so `stick 1 1` is accepted although it is longer than 1.
    if (!toDouble(args[0], x) || !toDouble(args[1], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
        return {"stick expects two numbers from -1 to 1"};
    if (!rt_.hooks().stick)
        return {"not available yet"};
    rt_.hooks().stick(static_cast<float>(x), static_cast<float>(y));
    return {};
}

ScriptRunner::Reply ScriptRunner::key(Args args) {
    if (args[1] != "down" && args[1] != "up")
        return {"usage: key NAME down|up"};
    if (!rt_.hooks().key)
        return {"not available yet"};
    return {rt_.hooks().key(args[0], args[1] == "down")};
}

ScriptRunner::Reply ScriptRunner::input(Args args) {
    if (args[0] != "on" && args[0] != "off")
        return {"usage: input on|off"};
    // This hook is optional, so a run without it answers with an error rather than calling an
    // empty function.
    if (!rt_.hooks().playerInput)
        return {"no window: the player's input needs one"};
    rt_.hooks().playerInput(args[0] == "on");
    return {};
}

ScriptRunner::Reply ScriptRunner::bot(Args args) {
    if (args[0] != "on" && args[0] != "off")
        return {"usage: bot on|off"};
    if (!rt_.hooks().bot)
        return {"not available yet"};
    return {rt_.hooks().bot(args[0] == "on")};
}

ScriptRunner::Reply ScriptRunner::ads(Args args) {
    if (!rt_.hooks().ads)
        return {"not available yet"};
    // The word is handed on unparsed; the hook judges its form and returns the error. The clock
    // and screenshot commands work the same way.
    return {rt_.hooks().ads(args[0])};
}

ScriptRunner::Reply ScriptRunner::clock(Args args) {
    if (!rt_.hooks().clock)
        return {"not available yet"};
    return {rt_.hooks().clock(args[0])};
}

ScriptRunner::Reply ScriptRunner::screenshot(Args args) {
    if (!rt_.hooks().screenshot)
        return {"screenshots need a window"};
    return {rt_.hooks().screenshot(args[0])};
}

ScriptRunner::Reply ScriptRunner::quit(Args) {
    // Only sets a flag: begin() still writes this command's reply, and runStep() then stops before
    // reading another line. The exit code still depends on the earlier commands.
    quit_ = true;
    return {};
}

}  // namespace sl::app
