// The windowed run: opens the window (portrait 540 x 960, resizable, F11
// for fullscreen), the GPU renderer and the sound device, installs the
// drawing backend on the world, and steps the game at up to 60 frames a
// second on real time. Mouse and touch reach the interface as the pointer,
// keys and a game controller reach the input system; Escape (or a
// controller's Start) goes to the game's back handler and quits when the game
// does not take it (the start screen).
//
// A script runs frame by frame while the window draws, on the fixed frame
// time of --dt and paced to it; it takes only window events (closing,
// resizing), not the player's input, so it plays the same as headless.
// Closing the window ends the script after the command that is running.
#pragma once

#include <atomic>
#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/progress_notice.h"
#include "app/runtime.h"

namespace sl {
class GlBackend;
class GlRenderer;
class GlUiResources;
class Window;
class WindowInput;
}  // namespace sl

namespace sl::app {

class WindowRunner {
public:
    /// Opens everything; null with a message when no window or renderer can
    /// be made (the caller then runs headless). A missing sound device only
    /// logs a line: the game plays silently.
    static std::unique_ptr<WindowRunner> create(Runtime& runtime, std::string& error);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    /// Plays until the window closes, Escape on the start screen, `frames`
    /// frames, `stop` turns true, or a scene fails to load. Returns the exit
    /// status (1 after a failed scene load).
    int play(std::optional<long> frames, const std::atomic<bool>* stop = nullptr);
    /// Runs the automation script while the window draws; the status as the
    /// headless runner gives it.
    int runScript(std::istream& in, std::ostream& out);

    /// The loops above a frame at a time, for the browser's frame callback
    /// (app/browser_loop.h). play() is beginPlay() and then playFrame() until
    /// it returns false (the window closed, Escape on the start screen, a
    /// failed scene load).
    void beginPlay();
    bool playFrame();
    /// Around a script run frame by frame: the window then takes only window
    /// events, and frames step the fixed frame time.
    void beginScript();
    void endScript();
    bool quitRequested() const { return quit_; }
    /// A frame's work starts (the browser's callback): its busy time counts
    /// from here, not from the end of the last one, which was idle time.
    void frameBegins() { frameStart_ = Clock::now(); }
    /// Writes the last drawn frame as PNG.
    CommandError screenshot(const std::string& file);

    /// Frames drawn, wall time, and the time per frame (for docs/performance.md).
    std::string statsLine() const;

private:
    using Clock = std::chrono::steady_clock;
    explicit WindowRunner(Runtime& runtime);
    void frameDrawn();
    void pollEvents(bool playerInput);
    void updateScreenSize();
    /// The drawable's size, within what the driver can draw.
    void frameSize(int& w, int& h) const;
    void pace();
    void adaptQuality();

    Runtime& rt_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<GlUiResources> resources_;
    std::unique_ptr<GlBackend> backend_;
    std::unique_ptr<WindowInput> input_;
    std::unique_ptr<ProgressNotice> notice_;
    int maxW_ = 4096, maxH_ = 4096;
    /// Frames are drawn but not shown until the size has stopped changing.
    Clock::time_point settledAt_{};
    bool scripting_ = false;
    /// A script's `input on`: the player's input reaches the game too.
    bool scriptInput_ = false;
    /// Multisampling may be turned off when frames run long (not when the
    /// player chose it with SIGHTLINE_MSAA).
    bool adaptive_ = true;
    bool quit_ = false;
    bool fixedStep_ = false;
    bool firstPlayed_ = true;
    Clock::time_point lastPlayed_{};
    double frameSeconds_ = 1.0 / 60.0;
    Clock::time_point deadline_;
    Clock::time_point frameStart_;
    // Statistics.
    std::vector<float> busyMs_;
    std::vector<float> intervalMs_;  // in a browser: from one frame to the next
    Clock::time_point firstFrame_, lastFrame_;
    double cpuStart_ = 0, cpuEnd_ = 0;
};

}  // namespace sl::app
