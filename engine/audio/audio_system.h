// The world's sound mixer: the live audio sources, their playback positions
// and the device the mix goes to (silent unless a backend sets another).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world_system.h"

namespace sl {

class World;

class AudioSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Audio; }
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// Replaces the device; null restores the silent one.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }

    /// Gain applied to every source, 0..1.
    float masterVolume = 1;
    /// Silences every source at once, whatever its own mute; sources keep
    /// moving, so they are where they should be when it is lifted.
    bool masterMute = false;

    /// Whether `source` is heard in the mix now: playing a clip, neither it
    /// nor the master muted, and some gain left.
    bool audible(const AudioSource& source) const;

    /// Mixes `frames` frames of every audible source into `out`
    /// (overwritten; `channels` interleaved, 1 or 2, at `sampleRate`) and
    /// moves every playing source on by frames / sampleRate seconds.
    void mix(float* out, int frames, int channels, int sampleRate);
    /// Moves every playing source on by `seconds` without producing sound.
    void advance(double seconds);

    /// Live sources, in the order they joined.
    const std::vector<AudioSource*>& sources() const { return sources_; }
    void join(AudioSource& source);
    void leave(AudioSource& source);

    /// Hands the frame's real time to the device.
    void present() override;

private:
    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
};

/// The world's audio system, added (with the silent device) on first call.
AudioSystem& ensureAudioSystem(World& world);

}  // namespace sl
