// The browser build's main loop. A page cannot block in a loop of its own:
// the browser calls the program once per animation frame, and each call runs
// one frame of play, or a script's commands until one frame has run. The
// fixed-step simulation and the commands are the desktop's; only who drives
// the loop differs.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace sl::app {

class Runtime;
class WindowRunner;

/// Whether this is the browser build (a build matter).
inline constexpr bool kInBrowser =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

#ifdef __EMSCRIPTEN__
/// What the browser's loop drives. `script` may be null (play); `frames`
/// ends play after that many frames; `screenshot` is written at the end.
struct BrowserRun {
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<WindowRunner> window;
    std::unique_ptr<std::istream> script;
    std::optional<long> frames;
    std::string screenshot;
};

/// Hands the run to the browser's frame callback; does not return. When the
/// script or the play ends, the run is torn down and the program exits with
/// its status (the page shows it).
[[noreturn]] void runInBrowser(BrowserRun run);
#endif

}  // namespace sl::app
