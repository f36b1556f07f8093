// BM_SceneLoad: reading, building and starting the shipped level scene (all
// modules registered as in the program), headless, replacing the copy loaded
// by the previous iteration as a level change does. With no profile the scene
// plays its first record (level 2, the smallest); BM_SceneLoad_Level/N plays
// level N of a profile, whose content the start step builds.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/level_scene_fixture.h"
#include "engine/core/deferred_children.h"
#include "game/profile/singleton.h"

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

void BM_SceneLoad_Level(benchmark::State& state) {
    sl::bench::LevelSceneFixture fixture;
    if (!fixture.setUp(state))
        return;
    sl::World& world = fixture.world();
    // The profile as the first scene leaves it: surviving every load.
    auto& profile = world.createObject("Singleton").addComponent<sl::game::Singleton>();
    profile.level = static_cast<std::int32_t>(state.range(0));
    std::string error;
    for (auto _ : state) {
        if (!world.loadSceneNow(sl::bench::kLevelScene, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.advance(1.0f / 60.0f);
    }
    const std::string path = "Levels/Level" + std::to_string(state.range(0));
    sl::Object* level = world.find(path, true);
    auto* content = level ? level->getComponent<sl::DeferredChildren>() : nullptr;
    if (sl::game::Singleton::_instance.get() != &profile)
        state.SkipWithError("the profile did not survive the loads");
    else if (!content || !content->built())
        state.SkipWithError((path + " was not built").c_str());
    sl::game::Singleton::_instance = nullptr;
}
// The largest level: a bonus level of many wanderers.
BENCHMARK(BM_SceneLoad_Level)->Arg(31)->Unit(benchmark::kMillisecond);

}  // namespace
