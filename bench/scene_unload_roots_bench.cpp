// BM_SceneUnloadRoots/<roots>: unloading a scene of that many root objects
// (no components), the cost of taking each root off the world's list of
// roots. Building and starting the scene is left out of the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/scene_cycle.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl {
namespace {

/// Scene 0: `roots` empty roots. Scene 1: empty.
class FlatScenes : public SceneSource {
public:
    explicit FlatScenes(int roots) : roots_(roots) {}
    int sceneCount() const override { return 2; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string& /*error*/) override {
        if (index != 0)
            return true;
        for (int i = 0; i < roots_; ++i) {
            std::string name = "R";
            name += std::to_string(i);
            roots.push_back(world.createDetached(name));
        }
        return true;
    }

private:
    int roots_;
};

void BM_SceneUnloadRoots(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    ComponentRegistry registry;
    World world(registry, 1);
    FlatScenes scenes(roots);
    world.setSceneSource(&scenes);
    if (!bench::timeUnloads(state, world, 0, 1))
        return;
    if (!world.roots().empty())
        state.SkipWithError("roots left after the unload");
    state.SetComplexityN(roots);
}
BENCHMARK(BM_SceneUnloadRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// BM_DestroyQueued/<objects>: that many roots asked to be destroyed in one
// frame (a level clearing its pieces), carried out at the frame's end.
void BM_DestroyQueued(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ComponentRegistry registry;
    World world(registry, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Object*> made;
        made.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            made.push_back(&world.createObject("R"));
        world.advance(1.0f / 60.0f);
        for (Object* o : made)
            world.destroy(*o);
        state.ResumeTiming();
        world.advance(1.0f / 60.0f);
    }
    if (!world.roots().empty())
        state.SkipWithError("roots left after the destruction");
    state.SetComplexityN(count);
}
BENCHMARK(BM_DestroyQueued)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace sl
