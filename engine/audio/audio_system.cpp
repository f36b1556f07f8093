// Mixing the live sources and driving the device.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace sl {

// With no sound to make, the device still moves the sources by real time, so their positions
// progress as they would if mix() were being called.
void SilentAudioDevice::update(AudioSystem& system, float unscaledDt) {
    system.advance(unscaledDt);
}

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<SilentAudioDevice>()) {}

// The system does not own its sources, so it clears their back pointers here; a source that
// outlives it would otherwise keep a pointer to a destroyed system.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_)
        s->system_ = nullptr;
}

// device_ is never left null, which lets device() and present() dereference it unchecked.
void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

// A second join of the same source changes nothing; listed twice, it would be mixed and advanced
// twice per block.
void AudioSystem::join(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::leave(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::advance(double seconds) {
    if (seconds <= 0)
        return;
    for (AudioSource* s : sources_)
        s->advanceBy(seconds);
}

bool AudioSystem::audible(const AudioSource& source) const {
    return source.playing_ && source.clip && source.clip->frames() > 0 && !source.mute &&
           !masterMute && source.volume > 0 && masterVolume > 0;
}

void AudioSystem::mix(float* out, int frames, int channels, int sampleRate) {
    if (frames <= 0 || sampleRate <= 0)
        return;
    // Any count other than 2 is treated as mono, so `out` is then filled with one float per frame.
    channels = channels == 2 ? 2 : 1;
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    const double step = 1.0 / sampleRate;
    const float master = std::clamp(masterVolume, 0.0f, 1.0f);
    for (AudioSource* s : sources_) {
        // A stopped source keeps its position. A muted one passes this test, gets gain 0 below and
        // still reaches advanceBy().
        if (!s->playing_ || !s->clip)
            continue;
        const AudioClip& c = *s->clip.get();
        const float gain = audible(*s) ? std::clamp(s->volume, 0.0f, 1.0f) * master : 0.0f;
        const int64_t n = c.frames();
        const double len = c.length();
        if (gain > 0 && n > 0) {
            for (int f = 0; f < frames; ++f) {
                double t = s->position_ + f * step;
                if (t >= len) {
                    if (!s->loop)
                        break;
                    t = std::fmod(t, len);
                }
                // Linear interpolation between the two clip frames around t.
                double at = t * c.sampleRate;
                // Near the end of a 100-frame clip, at = 99.5 gives i0 = 99 and w = 0.5; i1 is 0
                // when looping, so the seam blends into the start, and otherwise 99, which holds
                // the last frame.
                auto i0 = std::min<int64_t>(static_cast<int64_t>(at), n - 1);
                int64_t i1 = i0 + 1 < n ? i0 + 1 : (s->loop ? 0 : i0);
                float w = static_cast<float>(at - static_cast<double>(i0));
                auto sample = [&](int ch) {
                    float a = c.samples[i0 * c.channels + ch];
                    float b = c.samples[i1 * c.channels + ch];
                    return a + (b - a) * w;
                };
                float left = sample(0);
                float right = c.channels == 2 ? sample(1) : left;
                float* o = out + static_cast<size_t>(f) * channels;
                if (channels == 2) {
                    o[0] += left * gain;
                    o[1] += right * gain;
                } else {
                    // Averaging keeps a mono clip at its own level, since left equals right there.
                    o[0] += 0.5f * (left + right) * gain;
                }
            }
        }
        // position_ stays fixed while the block is mixed and moves once here: 480 frames at 48000
        // Hz add 0.01 s.
        s->advanceBy(frames * step);
    }
}

void AudioSystem::present() {
    device_->update(*this, world_.time().unscaledDeltaTime);
}

AudioSystem& ensureAudioSystem(World& world) {
    if (auto* s = world.system<AudioSystem>())
        return *s;
    return world.addSystem<AudioSystem>(world);
}

}  // namespace sl
