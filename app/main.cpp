// build/sightline: the game. Headless runs step a fixed frame time as fast as
// they can; a script drives them through the automation commands.
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>

#include "app/options.h"
#include "app/runtime.h"
#include "app/script_runner.h"

namespace {

std::atomic<bool> stopRequested{false};

void onSignal(int) {
    stopRequested = true;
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
    if (!options->headless) {
        std::cerr << "sightline: the window is not built yet; running headless\n";
        options->headless = true;
    }
    auto runtime = Runtime::create(*options, error);
    if (!runtime) {
        std::cerr << "sightline: " << error << "\n";
        return 1;
    }

    int status = 0;
    if (!options->script.empty()) {
        ScriptRunner runner(*runtime, std::cout);
        if (options->script == "-") {
            status = runner.run(std::cin);
        } else {
            std::ifstream file(options->script);
            if (!file) {
                std::cerr << "sightline: cannot read script '" << options->script << "'\n";
                return 1;
            }
            status = runner.run(file);
        }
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
