// build/sightline: the game. Without --headless it opens a window and plays
// in real time; headless runs step a fixed frame time as fast as they can. A
// script drives either through the automation commands.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/options.h"
#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) {
    stopRequested = true;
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
    if (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"))
        return true;
    if (!options.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return true;
    }
    std::cerr << "sightline: no display; running headless\n";
    return false;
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
    auto runtime = Runtime::create(*options, error);
    if (!runtime) {
        std::cerr << "sightline: " << error << "\n";
        return 1;
    }
    std::unique_ptr<WindowRunner> window;
    if (windowed) {
        window = WindowRunner::create(*runtime, error);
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

    int status = 0;
    if (script && window) {
        status = window->runScript(*script, std::cout);
    } else if (script) {
        ScriptRunner runner(*runtime, std::cout);
        status = runner.run(*script);
    } else if (window) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        status = window->play(options->frames, &stopRequested);
    } else {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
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
    return status;
}
