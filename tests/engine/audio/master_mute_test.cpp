// The mixer's master mute: one switch that silences every source, whatever
// each one's own mute says, without stopping or holding any of them.
#include <gtest/gtest.h>

#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

class MasterMute : public WorldFixture {
protected:
    MasterMute() : audio(ensureAudioSystem(world)) { registerAudioComponents(registry); }

    /// A playing source of two seconds of constant `level` at 1000 Hz.
    AudioSource& playing(float level) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.clip = {AudioClip::fromSamples("c", std::vector<float>(2000, level), 1000), "c"};
        s.play();
        return s;
    }
    /// The first sample of a four-frame mono mix.
    float mixed() {
        std::vector<float> out(4, 9.0f);
        audio.mix(out.data(), 4, 1, 1000);
        return out[0];
    }

    AudioSystem& audio;
};

TEST_F(MasterMute, SilencesEverySourceAndLiftsBackToEachOnesOwnMute) {
    auto& music = playing(0.5f);
    auto& effect = playing(0.25f);
    music.mute = true;  // a source muted on its own stays muted underneath
    EXPECT_FLOAT_EQ(mixed(), 0.25f);
    EXPECT_FALSE(audio.audible(music));
    EXPECT_TRUE(audio.audible(effect));

    audio.masterMute = true;
    EXPECT_FLOAT_EQ(mixed(), 0.0f);
    EXPECT_FALSE(audio.audible(effect));
    // A sound started while muted is not heard either, and nothing is held.
    auto& late = playing(0.125f);
    EXPECT_FLOAT_EQ(mixed(), 0.0f);
    EXPECT_FALSE(audio.audible(late));
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_NEAR(effect.time(), 0.012, 1e-9);
    EXPECT_NEAR(late.time(), 0.004, 1e-9);

    audio.masterMute = false;
    EXPECT_FLOAT_EQ(mixed(), 0.375f);
    EXPECT_TRUE(audio.audible(late));
    EXPECT_FALSE(audio.audible(music));
}

TEST_F(MasterMute, AudibleFollowsWhatTheMixWouldHear) {
    struct Case {
        const char* what;
        bool play, mute;
        float volume, master;
        bool heard;
    };
    for (const Case c :
         {Case{"playing", true, false, 1, 1, true}, Case{"stopped", false, false, 1, 1, false},
          Case{"muted", true, true, 1, 1, false}, Case{"no volume", true, false, 0, 1, false},
          Case{"no master volume", true, false, 1, 0, false}}) {
        SCOPED_TRACE(c.what);
        auto& s = playing(0.5f);
        if (!c.play)
            s.stop();
        s.mute = c.mute;
        s.volume = c.volume;
        audio.masterVolume = c.master;
        EXPECT_EQ(audio.audible(s), c.heard);
        EXPECT_EQ(mixed() != 0, c.heard);
        world.destroy(s.object());
        frames(1, 0.0f);
    }
}

}  // namespace
}  // namespace sl::test
