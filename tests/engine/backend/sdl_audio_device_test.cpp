// Sound over SDL with its dummy driver (no sound card needed): the queue is
// topped up to the lead with the sources' mix, muted sources move on
// silently, a missing driver fails cleanly; and the shipped sounds load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/sdl_audio_device.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

class SdlAudioTest : public WorldFixture {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    AudioSource& source(std::shared_ptr<AudioClip> clip, bool mute = false) {
        Object& o = world.createObject("Speaker");
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.clip.asset = std::move(clip);
        s.mute = mute;
        s.loop = true;
        o.setActive(true);
        return s;
    }
};

TEST_F(SdlAudioTest, TopsTheQueueUpWithTheMixAndMovesSourcesByWhatWasMixed) {
    AudioSystem& audio = ensureAudioSystem(world);
    AudioSource& loud = source(AudioClip::tone("a", 440, 1.0f));
    AudioSource& quiet = source(AudioClip::tone("b", 660, 1.0f), true);
    ASSERT_TRUE(loud.isPlaying());
    std::string error;
    auto device = SdlAudioDevice::open({22050, 1, 0.1}, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(device->name(), "sdl:dummy");
    SdlAudioDevice* d = device.get();
    audio.setDevice(std::move(device));

    frames(1);  // the present step hands the frame to the device
    const int64_t lead = static_cast<int64_t>(0.1 * d->sampleRate());
    EXPECT_EQ(d->framesMixed(), lead) << "an empty queue is filled to the lead at once";
    const double mixedSeconds = static_cast<double>(d->framesMixed()) / d->sampleRate();
    EXPECT_NEAR(loud.time(), mixedSeconds, 1e-9);
    EXPECT_NEAR(quiet.time(), mixedSeconds, 1e-9) << "a muted source keeps its place";
    EXPECT_LE(d->queuedFrames(), lead);
    // Later frames only add what the card has played meanwhile: the queue
    // never holds more than the lead.
    frames(3);
    EXPECT_LE(d->queuedFrames(), lead);
    EXPECT_NEAR(loud.time(), static_cast<double>(d->framesMixed()) / d->sampleRate(), 1e-9);

    audio.setDevice(nullptr);  // closes the device before the world goes
}

TEST_F(SdlAudioTest, NoDeviceIsAClearErrorNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(SdlAudioDevice::open({}, error));
    EXPECT_FALSE(error.empty());
}

TEST(ShippedSounds, EveryGameSoundLoadsAndIsShort) {
    const std::filesystem::path dir = std::filesystem::path(SL_SOURCE_DIR) / "assets" / "sounds";
    uintmax_t total = 0;
    for (const char* name : {"footstep", "click", "coin", "win", "loss", "music"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::loadWav(name, dir / (std::string(name) + ".wav"), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GT(clip->length(), 0.03);
        EXPECT_LT(clip->length(), 10.0);
        float peak = 0;
        for (float s : clip->samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.2f) << "audible";
        EXPECT_LT(peak, 0.99f) << "not clipped";
        total += std::filesystem::file_size(dir / (std::string(name) + ".wav"));
        if (std::string(name) == "music") {
            // The loop's ends meet: no click at the seam.
            float jump = std::fabs(clip->samples.front() - clip->samples.back());
            EXPECT_LT(jump, 0.05f);
        }
    }
    EXPECT_LT(total, 500u * 1024) << "the sounds stay small";
}

}  // namespace
}  // namespace sl::test
