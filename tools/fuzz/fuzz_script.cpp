// libFuzzer harness: the automation script over a headless run of the shipped
// game. Every input line gives at most one printed line, each "ok", a JSON
// object or "error: ..."; nothing crashes. Commands are held to a few frames
// each so that one input stays quick; the run goes on from input to input.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "engine/core/log.h"

namespace {

sl::app::Runtime& runtime() {
    static std::unique_ptr<sl::app::Runtime> rt = [] {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/sl_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sl::app::Options options;
        options.headless = true;
        options.dataDir = pattern;
        options.assetsDir = std::string(SL_SOURCE_DIR) + "/assets";
        std::string error;
        auto r = sl::app::Runtime::create(options, error);
        if (!r)
            std::abort();
        return r;
    }();
    return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sl::app::Runtime& rt = runtime();
    sl::LogCapture quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    sl::app::ScriptRunner runner(rt, out, /*maxFrames=*/20);
    const int status = runner.run(in);
    if (status != 0 && status != 1)
        std::abort();
    std::istringstream printed(out.str());
    size_t lines = 0;
    for (std::string line; std::getline(printed, line); ++lines) {
        if (line != "ok" && line.rfind("error: ", 0) != 0 && line.rfind("{", 0) != 0)
            std::abort();
    }
    size_t inputLines = 1;
    for (size_t i = 0; i < size; ++i)
        inputLines += data[i] == '\n';
    if (lines > inputLines)
        std::abort();
    return 0;
}
