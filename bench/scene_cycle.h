// The loop the scene benchmarks share: bring a scene up, then time one stage
// of it (its attach, its first frame, its unload) with everything before the
// stage run outside the timer.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "engine/core/world.h"

namespace sl::bench {

/// Loads scene `index` at once; on failure marks the benchmark skipped with
/// the world's reason and returns false.
inline bool loadOrSkip(benchmark::State& state, World& world, int index) {
    std::string error;
    if (world.loadSceneNow(index, &error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

/// Per iteration: `before` with the timer paused, then `stage` timed. Either
/// returns false to stop, having marked the benchmark skipped; so does this.
template <class Before, class Stage>
bool timeStage(benchmark::State& state, Before&& before, Stage&& stage) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!before())
            return false;
        state.ResumeTiming();
        if (!stage())
            return false;
    }
    return true;
}

/// Per iteration: loads `scene` and runs its first frame (untimed), then
/// times loading `empty`, which unloads it. `ready`, when given, looks at the
/// world after that frame and returns why it is not as the benchmark needs
/// (which skips it), or null. False when the benchmark was skipped.
inline bool timeUnloads(benchmark::State& state, World& world, int scene, int empty,
                        const std::function<const char*()>& ready = {}) {
    return timeStage(
        state,
        [&] {
            if (!loadOrSkip(state, world, scene))
                return false;
            world.advance(1.0f / 60.0f);
            if (const char* why = ready ? ready() : nullptr) {
                state.SkipWithError(why);
                return false;
            }
            return true;
        },
        [&] { return loadOrSkip(state, world, empty); });
}

}  // namespace sl::bench
