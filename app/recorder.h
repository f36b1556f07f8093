// `--record FILE`: writes what was done in a run (the joystick, the taps and
// the frames between them) as an automation script, so that a run of the same
// seed and frame time that plays it back ends in the same state. A person's
// script, the built-in player and the window's controls all act through the
// hooks the recorder wraps.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/automation_hooks.h"
#include "app/options.h"

namespace sl::app {

class Recorder {
public:
    /// Opens `file` for writing; check ok() before use.
    Recorder(const std::string& file, const Options& options);
    ~Recorder();
    bool ok() const { return static_cast<bool>(out_); }

    /// Wraps the stick and tap hooks so that each use is written down.
    void wrap(AutomationHooks& hooks);
    /// One frame has run.
    void frameDone() { ++pending_; }

    /// The line a stick position is written as (each value to float precision).
    static std::string stickLine(float x, float y);

private:
    void flushFrames();

    std::ofstream out_;
    long pending_ = 0;
    std::optional<std::pair<float, float>> lastStick_;
};

}  // namespace sl::app
