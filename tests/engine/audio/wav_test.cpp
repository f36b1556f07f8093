// Reading WAV files: the 16-bit PCM files the game ships, and refusal of the
// rest with a reason.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_registration.h"
#include "engine/core/asset_store.h"

namespace sl {
namespace {

// WAV fields are little-endian, so the low byte goes first.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
// Exactly four characters are read, so a shorter id needs padding, as in "fmt ".
void putId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(id[i]));
}

// The defaults describe a valid mono file; a test changes just the fields it is about. The values
// go into the header unchecked, so impossible files can be built too.
struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    // Changes only what the header claims: `samples` are written as 16-bit values whatever this
    // says.
    uint16_t bits = 16;
    std::vector<int16_t> samples;
    bool extraChunkFirst = false;  // an odd-sized chunk before "fmt "
    // Zero means the true size is written, so a data size of 0 cannot be forced with this field.
    uint32_t dataSizeOverride = 0;
    bool extensible = false;
};

std::vector<uint8_t> makeWav(const WavShape& s) {
    std::vector<uint8_t> b;
    putId(b, "RIFF");
    put32(b, 0);  // patched below
    putId(b, "WAVE");
    if (s.extraChunkFirst) {
        putId(b, "LIST");
        // The size counts 3 bytes while 4 follow, because RIFF pads odd chunks to an even length.
        // A reader that skipped only 3 would look for "fmt " one byte early.
        put32(b, 3);
        for (uint8_t c : {'a', 'b', 'c', '\0'})  // plus the pad byte
            b.push_back(c);
    }
    putId(b, "fmt ");
    // The extensible form adds 24 bytes to the plain 16: a 2-byte extension size and the 22 bytes
    // it counts.
    put32(b, s.extensible ? 40 : 16);
    put16(b, s.extensible ? 0xFFFE : s.format);
    put16(b, s.channels);
    put32(b, s.rate);
    put32(b, s.rate * s.channels * s.bits / 8);
    put16(b, static_cast<uint16_t>(s.channels * s.bits / 8));
    put16(b, s.bits);
    if (s.extensible) {
        // The 22 bytes are the valid bits (2), the channel mask (4) and the sub-format GUID (16).
        put16(b, 22);
        put16(b, s.bits);
        put32(b, 0);
        put16(b, s.format);  // the sub-format GUID starts with the format code
        for (int i = 0; i < 14; ++i)
            b.push_back(0);
    }
    putId(b, "data");
    put32(b, s.dataSizeOverride ? s.dataSizeOverride : static_cast<uint32_t>(s.samples.size() * 2));
    for (int16_t v : s.samples)
        put16(b, static_cast<uint16_t>(v));
    // The RIFF size leaves out its own id and size field. Four samples in a plain file make 44 + 8
    // = 52 bytes, so 44 is stored.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

TEST(Wav, ReadsMonoAndStereoSixteenBitPcm) {
    std::string error;
    WavShape mono;
    mono.samples = {0, 16384, -32768, 32767};
    mono.extraChunkFirst = true;
    auto m = AudioClip::fromWav("m", makeWav(mono), error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->channels, 1);
    EXPECT_EQ(m->sampleRate, 8000);
    EXPECT_EQ(m->frames(), 4);
    // Samples are divided by 32768: 16384 becomes 0.5 and -32768 becomes exactly -1, while 32767
    // stays just below 1.
    EXPECT_FLOAT_EQ(m->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(m->samples[2], -1.0f);
    EXPECT_DOUBLE_EQ(m->length(), 4.0 / 8000);

    WavShape stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.extensible = true;
    stereo.samples = {100, -100, 200, -200, 300};  // a torn last frame is dropped
    auto s = AudioClip::fromWav("s", makeWav(stereo), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->frames(), 2);
    // Index 3 is the right channel of the second frame, as the channels stay interleaved.
    EXPECT_FLOAT_EQ(s->samples[3], -200 / 32768.0f);
}

TEST(Wav, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Starts from a file that would be read and applies one edit, so a refusal can only come from
    // that edit.
    auto wav = [](auto edit) {
        WavShape s;
        s.samples = {1, 2, 3, 4};
        edit(s);
        return makeWav(s);
    };
    auto truncatedFmt = wav([](WavShape&) {});
    // The RIFF header takes 12 bytes and the chunk header 8, so only 4 of the 16 format bytes
    // remain.
    truncatedFmt.resize(24);  // cuts into the format chunk
    std::vector<uint8_t> noData(wav([](WavShape&) {}));
    // 12 + 8 + 16 = 36 keeps the whole format chunk and ends just before "data".
    noData.resize(36);
    const Case cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a RIFF WAVE file"},
        {"8-bit", wav([](WavShape& s) { s.bits = 8; }), "8-bit samples; only 16-bit PCM is read"},
        {"float", wav([](WavShape& s) { s.format = 3; }), "format 3 is not PCM"},
        {"float extensible", wav([](WavShape& s) {
             // The outer format code is the extensible marker here, so a message naming format 3
             // shows that the sub-format was read.
             s.format = 3;
             s.extensible = true;
         }),
         "format 3 is not PCM"},
        {"surround", wav([](WavShape& s) { s.channels = 6; }), "6 channels"},
        {"rate", wav([](WavShape& s) { s.rate = 0; }), "sample rate 0 is out of range"},
        {"rate past an int", wav([](WavShape& s) { s.rate = 0xFFFFFFFF; }),
         "sample rate 4294967295 is out of range"},
        {"cut format", truncatedFmt, "chunk 'fmt ' runs past the end of the file"},
        {"no data", noData, "no sound data"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav("x", c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Wav, AnOverlongDataSizeKeepsWhatIsThere) {
    // Streaming writers may leave the data size at its maximum.
    WavShape s;
    s.samples = {1, 2, 3};
    // Unlike a format chunk that runs past the end, which is refused, the data chunk is cut to the
    // 6 bytes present: 3 mono frames.
    s.dataSizeOverride = 0xFFFFFFFF;
    std::string error;
    auto c = AudioClip::fromWav("x", makeWav(s), error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->frames(), 3);
}

TEST(Wav, TheLoaderReadsShippedSoundsAndChecksNames) {
    AssetStore store;
    // Names are looked up under this root as sounds/<name>.wav, as the last error below shows.
    store.setRoot(std::string(SL_SOURCE_DIR) + "/assets");
    registerAudioAssets(store);
    std::string error;
    auto step = store.get<AudioClip>("footstep", &error);
    ASSERT_TRUE(step) << error;
    EXPECT_EQ(step->name, "footstep");
    EXPECT_GT(step->length(), 0.05);
    EXPECT_LT(step->length(), 0.5);
    // This path would lead back to the sound just loaded, so the refusal is due to the name itself
    // and not to a missing file.
    EXPECT_FALSE(store.get<AudioClip>("../sounds/footstep", &error));
    EXPECT_EQ(error, "bad sound name '../sounds/footstep'");
    EXPECT_FALSE(store.get<AudioClip>("nothing", &error));
    EXPECT_NE(error.find("sounds/nothing.wav: cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace sl
