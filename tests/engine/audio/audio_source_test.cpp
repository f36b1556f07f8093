// Audio sources in the frame loop with the silent device, and the mixer that a
// sound device pulls from.
#include <gtest/gtest.h>

#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

/// Records what the system hands it, and mixes like a real device would.
class RecordingDevice final : public AudioDevice {
public:
    std::vector<float> updates;
    std::string_view name() const override { return "recording"; }
    void update(AudioSystem& system, float dt) override {
        updates.push_back(dt);
        // At 1000 Hz a step of `dt` seconds is dt * 1000 frames, with two floats each for stereo:
        // 0.25 gives 250 frames, 500 floats.
        std::vector<float> buf(static_cast<size_t>(dt * 1000) * 2);
        // Mixing is what moves the sources on under this device, so it has to pull exactly one
        // step's worth of frames to keep their times level with the frame loop.
        system.mix(buf.data(), static_cast<int>(buf.size() / 2), 2, 1000);
    }
};

class AudioTest : public WorldFixture {
protected:
    AudioTest() : audio(ensureAudioSystem(world)) { registerAudioComponents(registry); }

    /// A source with a clip of `seconds` of constant `level` at 1000 Hz.
    AudioSource& source(float seconds, float level = 0.5f, bool playOnAwake = false) {
        Object& o = world.createObject("Speaker");
        // The object stays inactive until the clip and `playOnAwake` are set, so switching it on
        // at the end is what starts a play-on-awake source.
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.clip = {AudioClip::fromSamples(
                      "c", std::vector<float>(static_cast<size_t>(seconds * 1000), level), 1000),
                  "c"};
        s.playOnAwake = playOnAwake;
        o.setActive(true);
        return s;
    }

    AudioSystem& audio;
};

TEST_F(AudioTest, TheSilentDeviceIsTheDefaultAndAddedOnce) {
    EXPECT_EQ(audio.device().name(), "silent");
    EXPECT_EQ(&ensureAudioSystem(world), &audio);
    // A null device puts the silent one back, so the system is never left without a device.
    audio.setDevice(nullptr);
    EXPECT_EQ(audio.device().name(), "silent");
}

TEST_F(AudioTest, ASourceStopsAtItsClipsEnd) {
    auto& s = source(1.0f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Steps of 0.25 are exact in binary, so the times can be compared exactly. Three reach 0.75 of
    // the one-second clip; the fourth reaches its end, which stops the source and rewinds it to 0.
    frames(3, 0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.75);
    frames(1, 0.25f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
}

TEST_F(AudioTest, ALoopingSourceWrapsAndKeepsPlaying) {
    auto& s = source(1.0f);
    s.loop = true;
    s.play();
    // Nine steps make 2.25 s: two full passes over the clip, then 0.25 into the third.
    frames(9, 0.25f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, RealTimeMovesSoundsWhileTheGameIsPaused) {
    auto& s = source(1.0f);
    s.play();
    // With the game's time scale at 0, the two steps must still add their full 0.5 s to the
    // source.
    world.setTimeScale(0);
    frames(2, 0.25f);
    EXPECT_DOUBLE_EQ(s.time(), 0.5);
}

TEST_F(AudioTest, PlayOnAwakeAndTheEnableSwitch) {
    auto& s = source(1.0f, 0.5f, true);
    EXPECT_TRUE(s.isPlaying());
    frames(1, 0.25f);
    s.setEnabled(false);  // switching a source off stops it
    EXPECT_FALSE(s.isPlaying());
    // A disabled source also leaves the system's list, so the mixer has nothing to visit.
    EXPECT_TRUE(audio.sources().empty());
    LogCapture log;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.contains("AudioSource on 'Speaker': cannot play while disabled"));
    s.setEnabled(true);  // and on again plays from the start
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    // Deactivating the object must stop the sound just as disabling the component does.
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, MuteVolumeAndTheMix) {
    auto device = std::make_unique<RecordingDevice>();
    // The system takes ownership of the device below, so this plain pointer is good only until
    // another `setDevice` call replaces it.
    RecordingDevice* dev = device.get();
    audio.setDevice(std::move(device));
    auto& a = source(1.0f, 0.5f);
    auto& b = source(1.0f, 0.25f);
    a.play();
    b.play();
    // The buffer starts at 9 to show that the mix overwrites rather than adds: both channels must
    // hold 0.5 + 0.25 = 0.75, not 9.75.
    std::vector<float> out(8, 9.0f);
    audio.mix(out.data(), 4, 2, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[7], 0.75f);
    EXPECT_NEAR(a.time(), 0.004, 1e-9);

    a.mute = true;
    // The muted source adds nothing, which leaves 0.25 * 0.5 = 0.125 from the other one.
    b.volume = 0.5f;
    audio.mix(out.data(), 4, 1, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_NEAR(a.time(), 0.008, 1e-9);  // muted, still moving
    EXPECT_TRUE(a.isPlaying());

    // Each frame makes the device mix 250 frames, so 0.008 grows by 0.5 to 0.508. Were the system
    // to move the sources as well, the time would run ahead of this.
    frames(2, 0.25f);
    EXPECT_EQ(dev->updates, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_NEAR(a.time(), 0.508, 1e-6);
}

TEST_F(AudioTest, TheMixEndsAClipMidBufferAndInterpolates) {
    Object& o = world.createObject("S");
    auto& s = o.addComponent<AudioSource>();
    s.clip = {AudioClip::fromSamples("ramp", {0.0f, 1.0f}, 2), "ramp"};  // 1 s, 2 frames
    s.play();
    std::vector<float> out(6);
    // Each output frame advances 2 / 4 = 0.5 clip frames, so the first three read positions 0, 0.5
    // and 1. Position 0.5 lies halfway between the samples 0 and 1, hence 0.5.
    audio.mix(out.data(), 6, 1, 4);  // 1.5 s at 4 Hz: the clip covers the first 4
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, AStereoClipFoldsToMono) {
    Object& o = world.createObject("S");
    auto& s = o.addComponent<AudioSource>();
    // Samples are interleaved: two frames, each with 0.2 on the left and 0.6 on the right. Equal
    // frames give the second mix the same values wherever it starts reading.
    s.clip = {AudioClip::fromSamples("st", {0.2f, 0.6f, 0.2f, 0.6f}, 10, 2), "st"};
    s.play();
    float mono = 0, stereo[2] = {0, 0};
    audio.mix(&mono, 1, 1, 10);
    s.play();
    audio.mix(stereo, 1, 2, 10);
    // Folding averages the channels, (0.2 + 0.6) / 2 = 0.4, rather than summing them to 0.8.
    EXPECT_FLOAT_EQ(mono, 0.4f);
    EXPECT_FLOAT_EQ(stereo[0], 0.2f);
    EXPECT_FLOAT_EQ(stereo[1], 0.6f);
}

TEST_F(AudioTest, WithoutClipOrSystemNothingBreaks) {
    Object& o = world.createObject("Empty");
    auto& s = o.addComponent<AudioSource>();
    LogCapture log;
    s.play();
    // The second call without a clip must stay quiet: one log line is expected for both.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);

    ComponentRegistry reg;
    registerAudioComponents(reg);
    World bare(reg);
    auto& lone = bare.createObject("Lone").addComponent<AudioSource>();
    lone.clip = {AudioClip::tone("t", 440, 0.1f), "t"};
    lone.play();
    bare.advance(1);
    EXPECT_TRUE(lone.isPlaying());  // no system: it never moves on
    EXPECT_DOUBLE_EQ(lone.time(), 0.0);
    // A system added later picks the source up when it next plays.
    ensureAudioSystem(bare);
    lone.play();
    // Half of the 0.1 s tone, so the source is still short of its end, where its time would go
    // back to 0.
    bare.advance(0.05f);
    EXPECT_NEAR(lone.time(), 0.05, 1e-6);
}

}  // namespace
}  // namespace sl::test
