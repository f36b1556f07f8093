// Script commands. Each prints exactly one line: "ok", a JSON object, or
// "error: <reason>".
#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/state_report.h"

namespace sl::app {

namespace {

// `until` gives up after this much unscaled time unless told otherwise.
constexpr double kDefaultUntilSeconds = 60.0;

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

bool toDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool toLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

int ScriptRunner::run(std::istream& in) {
    bool allOk = true;
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        allOk = execute(line) && allOk;
        out_.flush();
    }
    return allOk && !rt_.failed() ? 0 : 1;
}

void ScriptRunner::advanceFrames(long n) {
    for (long i = 0; i < n && !rt_.failed(); ++i)
        rt_.frame();
}

CommandError ScriptRunner::advanceSeconds(double seconds) {
    double start = rt_.world().time().unscaledTime;
    while (rt_.world().time().unscaledTime - start + 1e-9 < seconds) {
        rt_.frame();
        if (rt_.failed())
            return "scene failed to load: " + rt_.world().sceneError();
    }
    return std::nullopt;
}

std::optional<bool> ScriptRunner::holds(std::string_view condition, std::string& error) {
    auto words = splitWords(condition);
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

CommandError ScriptRunner::until(std::string_view condition, double maxSeconds) {
    double start = rt_.world().time().unscaledTime;
    for (;;) {
        std::string error;
        auto h = holds(condition, error);
        if (!h)
            return error;
        if (*h)
            return std::nullopt;
        if (rt_.world().time().unscaledTime - start + 1e-9 >= maxSeconds)
            return "timeout";
        rt_.frame();
        if (rt_.failed())
            return "scene failed to load: " + rt_.world().sceneError();
    }
}

bool ScriptRunner::execute(std::string_view line) {
    auto words = splitWords(line);
    CommandError err;
    const std::string& cmd = words[0];
    auto arity = [&](size_t min, size_t max, const char* usage) {
        if (words.size() - 1 < min || words.size() - 1 > max) {
            err = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
    auto unavailable = [&] { err = "not available yet"; };

    if (cmd == "frames") {
        long n = 0;
        if (arity(1, 1, "frames N")) {
            if (!toLong(words[1], n) || n < 0) {
                err = "frames expects a whole number of at least 0";
            } else {
                advanceFrames(n);
                if (rt_.failed())
                    err = "scene failed to load: " + rt_.world().sceneError();
            }
        }
    } else if (cmd == "seconds") {
        double s = 0;
        if (arity(1, 1, "seconds S")) {
            if (!toDouble(words[1], s) || s < 0) {
                err = "seconds expects a number of at least 0";
            } else {
                err = advanceSeconds(s);
            }
        }
    } else if (cmd == "state") {
        if (arity(0, 0, "state")) {
            out_ << stateReport(rt_).dump() << '\n';
            return true;
        }
    } else if (cmd == "get") {
        if (arity(1, 1, "get PATH")) {
            if (const Object* o = rt_.world().find(words[1], true)) {
                out_ << objectReport(*o).dump() << '\n';
                return true;
            }
            err = "no object at '" + words[1] + "'";
        }
    } else if (cmd == "until") {
        // until COND... [max S]
        double maxS = kDefaultUntilSeconds;
        std::vector<std::string> cond(words.begin() + 1, words.end());
        if (cond.size() >= 2 && cond[cond.size() - 2] == "max") {
            if (!toDouble(cond.back(), maxS) || maxS < 0) {
                err = "max expects seconds";
            }
            cond.resize(cond.size() - 2);
        }
        if (!err) {
            std::string c;
            for (const auto& w : cond)
                c += (c.empty() ? "" : " ") + w;
            err = until(c, maxS);
        }
    } else if (cmd == "tap") {
        if (arity(1, 2, "tap TARGET [ARG]")) {
            if (!rt_.hooks().tap) {
                unavailable();
            } else {
                std::optional<std::string> arg;
                if (words.size() == 3)
                    arg = words[2];
                err = rt_.hooks().tap(words[1], arg);
            }
        }
    } else if (cmd == "slide") {
        double v = 0;
        if (arity(2, 2, "slide PATH VALUE")) {
            if (!toDouble(words[2], v)) {
                err = "slide expects a number";
            } else if (!rt_.hooks().slide) {
                unavailable();
            } else {
                err = rt_.hooks().slide(words[1], static_cast<float>(v));
            }
        }
    } else if (cmd == "stick") {
        double x = 0, y = 0;
        if (arity(2, 2, "stick X Y")) {
            if (!toDouble(words[1], x) || !toDouble(words[2], y) || std::fabs(x) > 1 ||
                std::fabs(y) > 1) {
                err = "stick expects two numbers from -1 to 1";
            } else if (!rt_.hooks().stick) {
                unavailable();
            } else {
                rt_.hooks().stick(static_cast<float>(x), static_cast<float>(y));
            }
        }
    } else if (cmd == "bot") {
        if (arity(1, 1, "bot on|off")) {
            if (words[1] != "on" && words[1] != "off") {
                err = "usage: bot on|off";
            } else if (!rt_.hooks().bot) {
                unavailable();
            } else {
                err = rt_.hooks().bot(words[1] == "on");
            }
        }
    } else if (cmd == "ads") {
        if (arity(1, 1, "ads SPEC")) {
            if (!rt_.hooks().ads) {
                unavailable();
            } else {
                err = rt_.hooks().ads(words[1]);
            }
        }
    } else if (cmd == "clock") {
        if (arity(1, 1, "clock +DURATION")) {
            if (!rt_.hooks().clock)
                unavailable();
            else
                err = rt_.hooks().clock(words[1]);
        }
    } else if (cmd == "screenshot") {
        if (arity(1, 1, "screenshot FILE")) {
            if (!rt_.hooks().screenshot) {
                err = "screenshots need a window";
            } else {
                err = rt_.hooks().screenshot(words[1]);
            }
        }
    } else if (cmd == "quit") {
        if (arity(0, 0, "quit"))
            quit_ = true;
    } else {
        err = "unknown command '" + cmd + "'";
    }

    if (err) {
        out_ << "error: " << *err << '\n';
        return false;
    }
    out_ << "ok\n";
    return true;
}

}  // namespace sl::app
