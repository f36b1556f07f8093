// A sound held in memory as float samples, read from a 16-bit PCM WAV file
// (mono or stereo) or made in code. Read-only and shared by every source that
// plays it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sl {

class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;
    /// 1 (mono) or 2 (stereo).
    int channels = 1;
    /// Interleaved samples in [-1, 1].
    std::vector<float> samples;

    int64_t frames() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
    /// Seconds.
    double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0;
    }

    /// Parses a RIFF WAVE file of 16-bit PCM, 1 or 2 channels. Null with a
    /// reason for anything else or for a damaged file.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string& error);
    /// Reads and parses a WAV file; the message names the file.
    static std::shared_ptr<AudioClip> loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error);
    /// A sine tone (for generated sounds and tests).
    static std::shared_ptr<AudioClip> tone(std::string name, float hz, float seconds,
                                           int sampleRate = 22050, float amplitude = 0.5f);
    /// A mono clip of the given samples.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels = 1);
};

}  // namespace sl
