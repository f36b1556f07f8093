// The level scene's load, stage by stage (the rows of the scene load table in
// docs/performance.md): reading the file, building the objects, attaching them
// to the world (the systems' set-up, physics and navigation among them), the
// first frame that starts them (and builds the level played), building one
// level's content on its own, and unloading them again. Each stage is timed
// alone, the others run with the timer paused.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/level_scene_fixture.h"
#include "bench/scene_cycle.h"
#include "engine/core/deferred_children.h"
#include "engine/core/json_text.h"

namespace sl::bench {
namespace {

/// The project's scenes, one more empty scene after them (to unload into),
/// and the level scene handed out from roots built beforehand when there are
/// any, so that a load can be timed without its build.
class StagedScenes : public SceneSource {
public:
    ContentLoader* loader = nullptr;
    std::vector<std::unique_ptr<Object>> prebuilt;

    int emptyScene() const { return loader->sceneCount(); }
    int sceneCount() const override { return loader->sceneCount() + 1; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string& error) override {
        if (index == emptyScene())
            return true;
        if (index == kLevelScene && !prebuilt.empty()) {
            roots = std::move(prebuilt);
            prebuilt.clear();
            return true;
        }
        return loader->buildScene(index, world, roots, error);
    }
};

struct StagedFixture {
    LevelSceneFixture base;
    StagedScenes scenes;
    std::string error;

    bool setUp(benchmark::State& state) {
        if (!base.setUp(state, &scenes))
            return false;
        scenes.loader = &base.loader();
        // The first load reads the templates, which stay for the run.
        return load(state, kLevelScene) && load(state, scenes.emptyScene());
    }
    World& world() { return base.world(); }
    bool load(benchmark::State& state, int index) { return loadOrSkip(state, world(), index); }
};

void BM_SceneLoadStage_ReadFile(benchmark::State& state) {
    LevelSceneFixture fixture;
    if (!fixture.setUp(state))
        return;
    const std::string path = fixture.assets() + "/" + fixture.levelFile();
    std::string error;
    for (auto _ : state) {
        nlohmann::json doc;
        if (!loadJsonFile(path, doc, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();  // freeing the document is not reading it
        doc = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadStage_ReadFile)->Unit(benchmark::kMillisecond);

void BM_SceneLoadStage_Build(benchmark::State& state) {
    StagedFixture f;
    if (!f.setUp(state))
        return;
    std::vector<std::unique_ptr<Object>> roots;
    for (auto _ : state) {
        if (!f.base.loader().buildScene(kLevelScene, f.world(), roots, f.error)) {
            state.SkipWithError(f.error.c_str());
            return;
        }
        state.PauseTiming();
        roots.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadStage_Build)->Unit(benchmark::kMillisecond);

void BM_SceneLoadStage_Attach(benchmark::State& state) {
    StagedFixture f;
    if (!f.setUp(state))
        return;
    timeStage(
        state,
        [&] {
            if (!f.load(state, f.scenes.emptyScene()))
                return false;
            if (f.base.loader().buildScene(kLevelScene, f.world(), f.scenes.prebuilt, f.error))
                return true;
            state.SkipWithError(f.error.c_str());
            return false;
        },
        [&] { return f.load(state, kLevelScene); });
}
BENCHMARK(BM_SceneLoadStage_Attach)->Unit(benchmark::kMillisecond);

void BM_SceneLoadStage_FirstFrame(benchmark::State& state) {
    StagedFixture f;
    if (!f.setUp(state))
        return;
    timeStage(
        state, [&] { return f.load(state, kLevelScene); },
        [&] {
            f.world().advance(1.0f / 60.0f);
            return true;
        });
}
BENCHMARK(BM_SceneLoadStage_FirstFrame)->Unit(benchmark::kMillisecond);

void BM_SceneLoadStage_LevelContent(benchmark::State& state) {
    StagedFixture f;
    if (!f.setUp(state))
        return;
    const std::string path = "Levels/Level" + std::to_string(state.range(0));
    Object* level = nullptr;
    timeStage(
        state,
        [&] {
            if (!f.load(state, kLevelScene))
                return false;
            level = f.world().find(path, true);
            if (!level)
                state.SkipWithError(("no " + path).c_str());
            return level != nullptr;
        },
        [&] {
            if (DeferredChildren::buildIn(*level, &f.error))
                return true;
            state.SkipWithError(f.error.c_str());
            return false;
        });
}
// The first level and the largest.
BENCHMARK(BM_SceneLoadStage_LevelContent)->Arg(2)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_SceneLoadStage_Unload(benchmark::State& state) {
    StagedFixture f;
    if (f.setUp(state))
        timeUnloads(state, f.world(), kLevelScene, f.scenes.emptyScene());
}
BENCHMARK(BM_SceneLoadStage_Unload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sl::bench
