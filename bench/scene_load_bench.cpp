// BM_SceneLoad: reading, building and starting the shipped level scene (all
// modules registered as in the program), headless.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/modules.h"
#include "engine/assets/content_loader.h"
#include "engine/core/world.h"

#ifndef SL_SOURCE_DIR
#define SL_SOURCE_DIR "."
#endif

namespace {

// Sets up a headless world once, outside the time, then loads the level scene again and again in
// it. Project, registry, loader and world depend on each other in that order, and any step that
// fails ends the benchmark with its error text.
void BM_SceneLoad(benchmark::State& state) {
    using namespace sl;
    const std::string assets = std::string(SL_SOURCE_DIR) + "/assets";
    std::string error;
    auto project = Project::load(assets, error);
    if (!project) {
        state.SkipWithError(error.c_str());
        return;
    }
    ComponentRegistry registry;
    app::registerComponents(registry);
    ContentLoader loader(*project);
    app::Options options;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / "sightline_bench_data").string();
    World world(registry, 1);
    world.assets().setRoot(assets);
    world.setSceneSource(&loader);
    app::AutomationHooks hooks;
    if (!app::installModules(world, options, hooks, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int levelScene = 2;
    // From the second iteration on, the load replaces the scene left by the one before, so the
    // time includes unloading that scene as well.
    for (auto _ : state) {
        if (!world.loadSceneNow(levelScene, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.advance(1.0f / 60.0f);  // start steps of the new scene
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
