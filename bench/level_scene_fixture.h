// The shipped level scene loaded as the program loads it: every module
// registered and installed on a headless world reading the shipped assets.
// Shared by the scene load benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/modules.h"
#include "engine/assets/content_loader.h"
#include "engine/core/world.h"

#ifndef SL_SOURCE_DIR
#define SL_SOURCE_DIR "."
#endif

namespace sl::bench {

/// The build index of the level scene (boot, menu, level).
inline constexpr int kLevelScene = 2;

class LevelSceneFixture {
public:
    /// Sets up the world; on failure marks the benchmark skipped and returns false.
    bool setUp(benchmark::State& state, SceneSource* source = nullptr) {
        assets_ = std::string(SL_SOURCE_DIR) + "/assets";
        std::string error;
        auto project = Project::load(assets_, error);
        if (!project) {
            state.SkipWithError(error.c_str());
            return false;
        }
        app::registerComponents(registry_);
        loader_.emplace(*project);
        app::Options options;
        options.headless = true;
        options.dataDir =
            (std::filesystem::temp_directory_path() / "sightline_bench_data").string();
        world_ = std::make_unique<World>(registry_, 1);
        world_->assets().setRoot(assets_);
        world_->setSceneSource(source ? source : &*loader_);
        app::AutomationHooks hooks;
        if (!app::installModules(*world_, options, hooks, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

    World& world() { return *world_; }
    ContentLoader& loader() { return *loader_; }
    const std::string& assets() const { return assets_; }
    /// The level scene's file under the assets folder.
    const std::string& levelFile() const {
        return loader_->project().scenes[static_cast<size_t>(kLevelScene)];
    }

private:
    std::string assets_;
    ComponentRegistry registry_;
    std::optional<ContentLoader> loader_;
    std::unique_ptr<World> world_;
};

}  // namespace sl::bench
