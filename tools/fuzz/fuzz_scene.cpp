// libFuzzer harness: the scene and template loader over every registered
// component type, with the program's asset loaders. The input is a scene file, optionally followed
// by a NUL byte and a template file the scene may name as "templates/fuzz.json". A load either
// builds roots or is refused with "file: /json/path: reason" and leaves nothing; it never crashes.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/anim_registration.h"
#include "engine/assets/content_loader.h"
#include "engine/audio/audio_registration.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_registration.h"
#include "engine/runtime/engine_setup.h"
#include "engine/ui/ui_registration.h"
#include "game/modules/game_modules.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    Fixture() {
        std::string pattern = fs::temp_directory_path().string() + "/sl_fuzz_XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        // The shipped templates are there to be named; the fuzzed ones join them.
        fs::create_directories(root / "templates");
        const fs::path shipped = fs::path(SL_SOURCE_DIR) / "assets";
        for (const auto& e : fs::directory_iterator(shipped / "templates"))
            fs::create_symlink(e.path(), root / "templates" / e.path().filename());
        std::ofstream(root / "project.json") << R"({"scenes": ["scene.json"],
            "layers": {"UI": 5, "Player": 8, "Ennemie": 9, "Obstacle": 10, "Floor": 11},
            "tags": ["PLayer", "Ennemie", "MainCamera", "pickup"]})";
        sl::registerEngineComponents(registry);
        sl::game::registerGameComponents(registry);
        std::string error;
        auto p = sl::Project::load(root, error);
        if (!p)
            std::abort();
        project = std::move(*p);
        assets = shipped;
    }
    fs::path root, assets;
    sl::ComponentRegistry registry;
    sl::Project project;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fx;
    sl::LogCapture quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    std::ofstream(fx.root / "scene.json", std::ios::binary) << input.substr(0, nul);
    std::ofstream(fx.root / "templates/fuzz.json", std::ios::binary)
        << (nul == std::string::npos ? std::string() : input.substr(nul + 1));

    sl::ContentLoader loader(fx.project);
    sl::World world(fx.registry);
    world.assets().setRoot(fx.assets);
    // The program's asset loaders, so that the names a scene gives meshes,
    // materials, sprites, clips, controllers, timelines and sounds reach them.
    sl::registerRenderAssets(world.assets());
    sl::registerUiAssets(world.assets());
    sl::registerAnimAssets(world.assets());
    sl::registerAudioAssets(world.assets());
    sl::game::installGameModules(world);
    std::vector<std::unique_ptr<sl::Object>> roots;
    std::string error;
    if (loader.buildSceneFile("scene.json", world, roots, error)) {
        if (!error.empty())
            std::abort();
    } else if (!roots.empty() || error.empty() || error.find(": /") == std::string::npos) {
        std::abort();  // refused files leave nothing and say where
    }
    return 0;
}
