// BM_SceneLoad: reading, building and starting the shipped level scene (all
// modules registered as in the program), headless, replacing the copy loaded
// by the previous iteration as a level change does.
#include <benchmark/benchmark.h>

#include "bench/level_scene_fixture.h"

namespace {

void BM_SceneLoad(benchmark::State& state) {
    sl::bench::LevelSceneFixture fixture;
    if (!fixture.setUp(state))
        return;
    sl::World& world = fixture.world();
    std::string error;
    for (auto _ : state) {
        if (!world.loadSceneNow(sl::bench::kLevelScene, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.advance(1.0f / 60.0f);  // start steps of the new scene
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
