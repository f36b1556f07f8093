// Command-line parsing: every value is checked, nothing is guessed.
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "engine/platform/wall_clock.h"

namespace sl::app {

// Kept in step with the branches of parseOptions by hand; a new option needs a change in both.
const char* usageText() {
    return "usage: sightline [--headless] [--data-dir DIR] [--seed N] [--dt SECONDS]\n"
           "                 [--ads SPEC] [--culture NAME] [--script FILE|-]\n"
           "                 [--frames N] [--screenshot FILE.png] [--assets DIR]\n"
           "                 [--clock YYYY-MM-DDTHH:MM[:SS]] [--record FILE] [--bot]\n";
}

namespace {

// Accepts the text only if all of it is one number that fits T: "12x" stops at the x and is
// refused, as are "", " 5" and "+5". `out` may already hold the 12 when this returns false, so
// callers must not use it then.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

}  // namespace

// Reads left to right and stops at the first mistake, the only one reported. An option given twice
// keeps its last value, and one not given keeps the default from Options.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--script --headless" names a script
        // called "--headless". Moving `i` on keeps the loop from reading the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
            // An empty folder means "use the default" to installModules, so an explicit empty
            // value is refused rather than quietly playing on the default data.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            // The range is that of uint32_t: 4294967296 overflows and "-1" has a sign, so
            // parseNumber refuses both.
            if (!parseNumber(v, o.seed)) {
                error = "--seed expects a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v))
                return std::nullopt;
            // from_chars also reads "inf" and "nan". A NaN would pass both range comparisons,
            // since each is false for it, so isfinite has to catch it.
            if (!parseNumber(v, o.dt) || !std::isfinite(o.dt) || o.dt < kMinFrameSeconds ||
                o.dt > 1) {
                error = "--dt expects seconds from 0.0001 to 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(o.adsSpec))
                return std::nullopt;
        } else if (a == "--culture") {
            // Any text passes here; installModules looks the name up and refuses an unknown one.
            if (!value(o.culture))
                return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script))
                return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            long n = 0;
            if (!parseNumber(v, n) || n < 0) {
                error = "--frames expects a whole number of at least 0, not '" + v + "'";
                return std::nullopt;
            }
            // 0 is not the same as leaving the option out: it ends the run before its first frame,
            // while an empty `frames` sets no limit.
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--clock") {
            if (!value(v))
                return std::nullopt;
            o.clock = parseLocalDateTime(v);
            if (!o.clock) {
                error =
                    "--clock expects a local date and time YYYY-MM-DDTHH:MM[:SS], not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--record") {
            if (!value(o.record))
                return std::nullopt;
            if (o.record.empty()) {
                error = "--record needs a file";
                return std::nullopt;
            }
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--assets") {
            if (!value(o.assetsDir))
                return std::nullopt;
            if (o.assetsDir.empty()) {
                error = "--assets needs a folder";
                return std::nullopt;
            }
        } else {
            // There are no positional arguments, so a bare file name ends up here too.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sl::app
