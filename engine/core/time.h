// Frame timing as the game sees it. Scaled values stop when the time scale is 0;
// unscaled ones always run.
#pragma once

#include <cstdint>

namespace sl {

struct Time {
    /// Scaled duration of this frame; the physics step length inside physics steps.
    float deltaTime = 0;
    /// Real duration of this frame, ignoring the time scale.
    float unscaledDeltaTime = 0;
    /// Scaled frame time smoothed over recent frames.
    float smoothDeltaTime = 0;
    /// Length of one physics step in scaled seconds.
    float fixedDeltaTime = 0.02f;
    /// Scaled seconds since the start of the run.
    double time = 0;
    /// Real seconds since the start of the run.
    double unscaledTime = 0;
    float timeScale = 1;
    /// Frames completed so far; the frame being run has this number plus one.
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace sl
