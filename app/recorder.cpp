// The recording: "frames N" for the frames run since the last input, then the
// input, one command a line.
#include "app/recorder.h"

#include <cstdio>

namespace sl::app {

Recorder::Recorder(const std::string& file, const Options& options) : out_(file) {
    if (!out_)
        return;
    char dt[32];
    std::snprintf(dt, sizeof dt, "%.9g", static_cast<double>(options.dt));
    out_ << "# Recorded by sightline; play back on a fresh data folder with\n"
         << "#   sightline --headless --seed " << options.seed << " --dt " << dt
         << (options.adsSpec.empty() ? "" : " --ads " + options.adsSpec) << " --script FILE\n";
    out_.flush();
}

Recorder::~Recorder() {
    if (!out_)
        return;
    flushFrames();
    out_.flush();
}

std::string Recorder::stickLine(float x, float y) {
    char line[64];
    std::snprintf(line, sizeof line, "stick %.9g %.9g", static_cast<double>(x),
                  static_cast<double>(y));
    return line;
}

void Recorder::flushFrames() {
    if (pending_ > 0)
        out_ << "frames " << pending_ << '\n';
    pending_ = 0;
}

void Recorder::wrap(AutomationHooks& hooks) {
    if (auto stick = hooks.stick) {
        hooks.stick = [this, stick](float x, float y) {
            stick(x, y);
            if (lastStick_ && lastStick_->first == x && lastStick_->second == y)
                return;
            lastStick_ = {x, y};
            flushFrames();
            out_ << stickLine(x, y) << '\n';
            out_.flush();
        };
    }
    if (auto tap = hooks.tap) {
        hooks.tap = [this, tap](std::string_view target, std::optional<std::string> arg) {
            std::optional<std::string> written = arg;
            CommandError e = tap(target, std::move(arg));
            if (!e) {
                // A refused tap changed nothing, so only pressed ones are kept.
                flushFrames();
                out_ << "tap " << target << (written ? " " + *written : "") << '\n';
                out_.flush();
            }
            return e;
        };
    }
}

}  // namespace sl::app
