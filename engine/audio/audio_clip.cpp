// WAV reading and generated clips.
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <fstream>

#include <algorithm>

namespace sl {

namespace {

// Turns RIFF WAVE bytes or computed samples into clips of interleaved floats. loadWav bounds the
// file's size, reads it whole and passes the bytes to fromWav, which walks the chunks in file
// order and builds the clip at the first data chunk, so the format chunk has to come before it.
// tone computes its samples and goes through fromSamples, which repairs the rate and channel count
// and trims to whole frames. The two WAV functions report failure as null plus a message in error.
constexpr uintmax_t kMaxWavBytes = 64u << 20;

// The last byte is widened to unsigned before its shift, because a byte promotes to int and a
// shift by 24 would reach the sign bit. The caller must have four bytes at p.
uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        error = why;
        return nullptr;
    };
    // The length test has to come first: it makes the reads of bytes 0 to 3 and 8 to 11 valid.
    if (bytes.size() < 12 ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE")
        return fail("not a RIFF WAVE file");
    bool haveFormat = false;
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    // A tail shorter than the 8-byte chunk header ends the walk without an error.
    while (pos + 8 <= bytes.size()) {
        std::string_view id(reinterpret_cast<const char*>(bytes.data() + pos), 4);
        uint32_t size = u32(bytes.data() + pos + 4);
        size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap.
        if (size > bytes.size() - body) {
            // Writers that stream sometimes leave the data size open; take what is there.
            if (id != "data")
                return fail("chunk '" + std::string(id) + "' runs past the end of the file");
            size = static_cast<uint32_t>(bytes.size() - body);
        }
        if (id == "fmt ") {
            // The fields read below end at byte 15 of the chunk; the sub-format needs the longer
            // chunk tested for separately.
            if (size < 16)
                return fail("format chunk too short");
            const uint8_t* f = bytes.data() + body;
            uint16_t format = u16(f);
            channels = u16(f + 2);
            const uint32_t fileRate = u32(f + 4);
            bits = u16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 40)
                format = u16(f + 24);
            if (format != 1)
                return fail("format " + std::to_string(format) + " is not PCM");
            if (bits != 16)
                return fail(std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
            if (channels != 1 && channels != 2)
                return fail(std::to_string(channels) + " channels; only mono and stereo are read");
            // Checked as read: the file's rate is unsigned, and a cast first
            // would report 0xFFFFFFFF as -1.
            if (fileRate < 1000 || fileRate > 384000)
                return fail("sample rate " + std::to_string(fileRate) + " is out of range");
            rate = static_cast<int>(fileRate);
            haveFormat = true;
        } else if (id == "data") {
            // Besides order, this guarantees channels is 1 or 2, so frameBytes below is never
            // zero.
            if (!haveFormat)
                return fail("sound data before the format chunk");
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sampleRate = rate;
            clip->channels = channels;
            size_t frameBytes = static_cast<size_t>(channels) * 2;
            // Ten bytes of stereo give 10 / 4 = 2 frames, so 4 samples; the last two bytes are
            // ignored.
            size_t count = (size / frameBytes) * channels;  // a torn last frame is dropped
            clip->samples.resize(count);
            const uint8_t* d = bytes.data() + body;
            // The cast restores the sign (0xFFFF becomes -1), and dividing by 32768 maps -32768 to
            // exactly -1 and 32767 to just under 1.
            for (size_t i = 0; i < count; ++i)
                clip->samples[i] = static_cast<int16_t>(u16(d + i * 2)) / 32768.0f;
            return clip;
        }
        // A 5-byte chunk advances by 6. If the pad byte is absent at the end of the file, pos
        // lands past the end and the loop condition stops there.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(haveFormat ? "no sound data" : "no format chunk");
}

std::shared_ptr<AudioClip> AudioClip::loadWav(std::string name, const std::filesystem::path& file,
                                              std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be opened";
        return nullptr;
    }
    if (size > kMaxWavBytes) {
        error = file.string() + ": larger than " + std::to_string(kMaxWavBytes >> 20) + " MiB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // A short read also fails the stream, so a file that shrank after its size was taken is
    // refused.
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    auto clip = fromWav(std::move(name), bytes, error);
    if (!clip)
        error = file.string() + ": " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float hz, float seconds,
                                           int sampleRate, float amplitude) {
    auto n = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
    std::vector<float> s(n);
    // The phase comes from the index in double precision rather than from a running sum, so
    // rounding does not build up over a long tone.
    for (size_t i = 0; i < n; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz *
                                                       static_cast<double>(i) / sampleRate));
    return fromSamples(std::move(name), std::move(s), sampleRate, 1);
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples,
                                                  int sampleRate, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = std::max(1, sampleRate);
    clip->channels = channels == 2 ? 2 : 1;
    clip->samples = std::move(samples);
    // Drops a torn last frame: 5 stereo samples make 2 frames and keep 4. channels and samples
    // must be set first, since frames() divides one by the other.
    clip->samples.resize(static_cast<size_t>(clip->frames()) * clip->channels);
    return clip;
}

}  // namespace sl
