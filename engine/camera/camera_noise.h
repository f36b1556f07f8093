// The noise channel of a virtual camera: a smooth, seeded shake added to the
// camera's pose while that camera is shown. The amplitude gain scales it (0,
// the default, keeps the camera still); the frequency gain speeds it up.
// Put it on the virtual camera's object; VirtualCamera::noise() finds it.
#pragma once

#include <cstdint>

#include "engine/camera/camera_pose.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl {

class CameraNoise : public Component {
public:
    float amplitudeGain = 0;
    float frequencyGain = 1;
    /// The profile: the largest offset per axis at gain 1, in units along the
    /// camera's own axes and in degrees about them.
    Vec3 positionAmplitude{0.05f, 0.05f, 0};
    Vec3 rotationAmplitude{1.5f, 1.5f, 0.5f};
    /// Noise cycles per second at frequency gain 1.
    float frequency = 2;
    /// Different seeds shake differently; the same seed repeats exactly.
    int seed = 0;

    /// The shake at the current noise time, scaled by the amplitude gain.
    Vec3 positionOffset() const;
    /// Degrees about the camera's x, y and z axes.
    Vec3 rotationOffset() const;
    /// Adds the shake to `pose`; nothing at all when the amplitude gain is 0.
    void apply(CameraPose& pose) const;
    /// Noise time: advances by frequency * frequencyGain per scaled second
    /// while its virtual camera is live.
    double noiseTime() const { return time_; }

    static void describe(TypeBuilder<CameraNoise>& t) {
        t.field("amplitudeGain", &CameraNoise::amplitudeGain)
            .field("frequencyGain", &CameraNoise::frequencyGain)
            .field("positionAmplitude", &CameraNoise::positionAmplitude)
            .field("rotationAmplitude", &CameraNoise::rotationAmplitude)
            .field("frequency", &CameraNoise::frequency)
            .field("seed", &CameraNoise::seed);
    }

private:
    friend class VirtualCamera;
    void advance(float dt) { time_ += static_cast<double>(dt) * frequency * frequencyGain; }
    /// Smooth gradient noise of one channel, in [-1, 1].
    float channel(int index) const;

    double time_ = 0;
};

}  // namespace sl
