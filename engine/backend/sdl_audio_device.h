// Sound through SDL2: once a frame, on the main thread, the device tops the
// sound card's queue up to a short lead (about 70 ms) with the mix of every
// playing, unmuted source (AudioSystem::mix), so sources move on exactly by
// what was heard. Open fails cleanly when there is no sound device; the game
// then keeps the silent device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace sl {

class SdlAudioDevice final : public AudioDevice {
public:
    struct Settings {
        int sampleRate = 44100;
        int channels = 2;
        /// Seconds of sound kept queued ahead of the speaker.
        double lead = 0.07;
    };

    /// Null with a message when no device opens (no sound card, no driver).
    static std::unique_ptr<SdlAudioDevice> open(const Settings& settings, std::string& error);
    ~SdlAudioDevice() override;

    std::string_view name() const override { return name_; }
    void update(AudioSystem& system, float unscaledDt) override;

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    /// Frames waiting in the device's queue.
    int64_t queuedFrames() const;
    /// Frames mixed and queued since opening.
    int64_t framesMixed() const { return mixed_; }

private:
    SdlAudioDevice() = default;

    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    int64_t leadFrames_ = 0;
    int64_t mixed_ = 0;
    std::string name_;
    std::vector<float> buffer_;
};

}  // namespace sl
