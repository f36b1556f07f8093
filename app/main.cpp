// build/sightline: the game. Without --headless it opens a window and plays
// in real time; headless runs step a fixed frame time as fast as they can. A
// script drives either through the automation commands.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/browser_loop.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"
#include "engine/backend/message_box.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) {
    stopRequested = true;
}

/// Interrupt, termination and a closed terminal all end the run the same way:
/// the frame in progress finishes, the game saves as it does, and the exit is 0.
void catchStopSignals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, onSignal);
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

/// Whether to try a window. Without a display, a run that wants a
/// screenshot (or names SDL's video driver) draws off screen through EGL;
/// any other falls back to headless.
bool wantWindow(const sl::app::Options& options) {
    if (options.headless)
        return false;
    if (sl::app::kInBrowser)
        return true;  // the page's canvas
    if (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"))
        return true;
    if (!options.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return true;
    }
    std::cerr << "sightline: no display; running headless\n";
    return false;
}

/// Whether the run cannot do without a window: a screenshot, or SDL's video
/// driver named. Other runs fall back to headless when none can be shown.
bool windowAskedFor(const sl::app::Options& options) {
    return !options.screenshot.empty() || envSet("SDL_VIDEODRIVER");
}

/// Why a --script path cannot be a script, if it cannot: only files and pipes
/// end, so folders and devices are refused rather than read as nothing or
/// read for ever.
std::optional<std::string> unusableScript(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return "no such file";
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status))
        return "not a file or a pipe";
    return std::nullopt;
}

/// Headless with the built-in player and nothing else to do: it plays the
/// profile's level to its end, and the outcome is printed. 0 for a win.
int playOneLevel(sl::app::Runtime& runtime, const std::atomic<bool>& stop) {
    auto& hooks = runtime.hooks();
    auto holds = [&](const char* c) {
        return hooks.condition && hooks.condition(c).value_or(false);
    };
    auto now = [&] { return runtime.world().time().unscaledTime; };
    auto state = [&] {
        nlohmann::json s;
        if (hooks.addState)
            hooks.addState(s);
        return s;
    };
    const double limit = 600;  // seconds of play before it gives up
    double started = -1, wonAt = -1;
    int level = 0, coins = 0;
    while (!stop && !runtime.failed() && now() < limit) {
        runtime.frame();
        nlohmann::json s = state();
        if (started < 0 && s["level"].is_object()) {
            started = runtime.world().time().time;
            level = s["level"].value("LevelIndex", 0);
        }
        if (started < 0)
            continue;
        if (wonAt < 0 && holds("win")) {
            wonAt = now();
            coins = s["profile"].value("coins", 0);
            std::printf("won level %d in %.1f s of game time; ", level,
                        runtime.world().time().time - started);
            continue;
        }
        if (wonAt >= 0) {
            // The win's coins are saved with the next level half a second after the win.
            int c = s["profile"].value("coins", 0);
            if (c != coins || now() - wonAt > 10) {
                std::printf("coins %d\n", c);
                return 0;
            }
            continue;
        }
        if (holds("loss")) {
            std::printf("lost level %d after %.1f s of game time; coins %d\n", level,
                        runtime.world().time().time - started, s["profile"].value("coins", 0));
            return 1;
        }
    }
    std::printf("%s\n", runtime.failed() ? "the level failed to load" : "no outcome in 600 s");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sl::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::cerr << "sightline: " << error << "\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    // Before anything is built, so that a bad script touches no data.
    if (!options->script.empty() && options->script != "-") {
        if (auto why = unusableScript(options->script)) {
            std::cerr << "sightline: cannot read script '" << options->script << "': " << *why
                      << "\n";
            return 1;
        }
    }
    bool windowed = wantWindow(*options);
    bool folderInUse = false;
    auto runtime = Runtime::create(*options, error, &folderInUse);
    if (!runtime) {
        std::cerr << "sightline: " << error << "\n";
        // A player starting the game twice from a desktop sees no terminal.
        if (folderInUse && windowed)
            (void)sl::showErrorBox("Sightline", "The game is already running.\n\n" + error);
        return 1;
    }
    std::unique_ptr<WindowRunner> window;
    if (windowed) {
        window = WindowRunner::create(*runtime, error);
        if (!window && windowAskedFor(*options)) {
            std::cerr << "sightline: " << error << "\n";
            return 1;
        }
        if (!window)
            std::cerr << "sightline: " << error << "; running headless\n";
    }

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (options->script == "-") {
        script = &std::cin;
    } else if (!options->script.empty()) {
        scriptFile.open(options->script);
        if (!scriptFile) {
            std::cerr << "sightline: cannot read script '" << options->script << "'\n";
            return 1;
        }
        script = &scriptFile;
    }

#ifdef __EMSCRIPTEN__
    // A page has no standard input, and nothing to run headless for: without
    // its canvas (WebGL 2) there is no game.
    if (!window || options->script == "-") {
        std::cerr << "sightline: the page needs WebGL 2 and a script file\n";
        return 1;
    }
    BrowserRun run;
    run.runtime = std::move(runtime);
    run.window = std::move(window);
    if (script)
        run.script = std::make_unique<std::ifstream>(std::move(scriptFile));
    run.frames = options->frames;
    run.screenshot = options->screenshot;
    runInBrowser(std::move(run));
#endif
    int status = 0;
    if (script && window) {
        status = window->runScript(*script, std::cout);
    } else if (script) {
        ScriptRunner runner(*runtime, std::cout);
        status = runner.run(*script);
    } else if (window) {
        catchStopSignals();
        status = window->play(options->frames, &stopRequested);
    } else if (options->bot && !options->frames) {
        catchStopSignals();
        status = playOneLevel(*runtime, stopRequested);
    } else {
        catchStopSignals();
        long frames = 0;
        while (!stopRequested && (!options->frames || frames < *options->frames) &&
               !runtime->failed()) {
            runtime->frame();
            ++frames;
        }
        if (runtime->failed())
            status = 1;
    }
    if (!options->screenshot.empty()) {
        auto& shot = runtime->hooks().screenshot;
        auto err = shot ? shot(options->screenshot)
                        : std::optional<std::string>("screenshots need a window");
        if (err) {
            std::cerr << "sightline: " << *err << "\n";
            status = 1;
        }
    }
    // Progress a failed save did not keep must not pass for a clean run.
    if (!runtime->progressKept()) {
        std::cerr << "sightline: the last save failed: progress since the last good save is not "
                     "kept\n";
        if (status == 0)
            status = 1;
    }
    return status;
}
