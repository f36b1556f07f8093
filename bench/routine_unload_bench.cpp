// BM_SceneUnloadRoutines/<objects>: unloading a scene of that many objects
// under one root (as the shipped scenes hold theirs), each with one component
// whose routine waits a frame at a time, so every component's routines are
// stopped as it is destroyed. Building and starting the scene is left out of
// the time; the figure is the unload alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/scene_cycle.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl {
namespace {

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void onEnable() override { startRoutine(tick()); }

private:
    Routine tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

/// Scene 0: a root holding `objects` children, each with a ticker. Scene 1:
/// empty.
class TickerScenes : public SceneSource {
public:
    explicit TickerScenes(int objects) : objects_(objects) {}
    int sceneCount() const override { return 2; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string& /*error*/) override {
        if (index != 0)
            return true;
        auto level = world.createDetached("Level");
        for (int i = 0; i < objects_; ++i) {
            std::string name = "T";
            name += std::to_string(i);
            auto o = world.createDetached(name);
            o->addComponent<Ticker>();
            level->addChild(std::move(o));
        }
        roots.push_back(std::move(level));
        return true;
    }

private:
    int objects_;
};

void BM_SceneUnloadRoutines(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    ComponentRegistry registry;
    World world(registry, 1);
    TickerScenes scenes(objects);
    world.setSceneSource(&scenes);
    // After the first frame every routine has run and waits again.
    const bool timed = bench::timeUnloads(state, world, 0, 1, [&]() -> const char* {
        return world.scheduler().count() == static_cast<size_t>(objects)
                   ? nullptr
                   : "not every routine is running";
    });
    if (!timed)
        return;
    if (world.scheduler().count() != 0)
        state.SkipWithError("routines left after the unload");
    state.SetComplexityN(objects);
}
BENCHMARK(BM_SceneUnloadRoutines)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace sl
