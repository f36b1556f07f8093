// Where the mixed sound goes. The world's AudioSystem calls its device once per
// frame on the main thread; a device that plays sound pulls the frame's worth
// of samples with AudioSystem::mix and hands them to the sound card, a silent
// one only moves the sources on. The SDL2 device lives with the platform
// backend; headless runs and tests use the silent one.
#pragma once

#include <string_view>

namespace sl {

class AudioSystem;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string_view name() const = 0;
    /// One frame of `unscaledDt` real seconds has passed.
    virtual void update(AudioSystem& system, float unscaledDt) = 0;
};

/// Plays nothing, but keeps every source's position moving in real time so
/// that a sound still ends when its clip does.
class SilentAudioDevice final : public AudioDevice {
public:
    std::string_view name() const override { return "silent"; }
    void update(AudioSystem& system, float unscaledDt) override;
};

}  // namespace sl
