// The browser's frame callback driving the window runner and the script.
#include "app/browser_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/window_runner.h"

namespace sl::app {

namespace {

struct Loop {
    BrowserRun run;
    std::unique_ptr<ScriptRunner> script;
    long played = 0;
};

Loop* loop = nullptr;

void end(int status) {
    emscripten_cancel_main_loop();
    Loop* l = loop;
    loop = nullptr;
    if (!l->run.screenshot.empty()) {
        auto& shot = l->run.runtime->hooks().screenshot;
        auto err = shot ? shot(l->run.screenshot)
                        : std::optional<std::string>("screenshots need a window");
        if (err) {
            std::cerr << "sightline: " << *err << "\n";
            status = 1;
        }
    }
    std::cout.flush();
    // The window and its GPU objects go before the run they draw.
    l->script.reset();
    l->run.window.reset();
    l->run.runtime.reset();
    delete l;
    emscripten_force_exit(status);
}

void frame() {
    Loop& l = *loop;
    l.run.window->frameBegins();
    if (l.script) {
        if (!l.script->runStep(*l.run.script) || l.run.window->quitRequested()) {
            l.run.window->endScript();
            end(l.script->status());
        }
        return;
    }
    if ((l.run.frames && l.played >= *l.run.frames) || !l.run.window->playFrame()) {
        end(l.run.runtime->failed() ? 1 : 0);
        return;
    }
    ++l.played;
}

}  // namespace

void runInBrowser(BrowserRun run) {
    loop = new Loop{std::move(run), nullptr, 0};
    if (loop->run.script) {
        loop->run.window->beginScript();
        loop->script = std::make_unique<ScriptRunner>(*loop->run.runtime, std::cout);
    } else {
        loop->run.window->beginPlay();
    }
    // 0 frames a second: the browser's animation frames.
    emscripten_set_main_loop(frame, 0, true);
    std::abort();  // not reached: the browser owns the loop from here
}

}  // namespace sl::app
#endif
