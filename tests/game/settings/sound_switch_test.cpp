// The pause menu's sound switch silences the whole game, not only the music:
// the effects of play (here a kill's thud) are not heard while it is off, are
// heard again once it is on, and the choice is kept over a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class SoundSwitch : public FlowWorld {
protected:
    AudioSystem& audio() { return *world->system<AudioSystem>(); }
    /// Presses the pause menu's sound button and resumes.
    void pressSound() {
        ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
        ASSERT_TRUE(tap("SettingMenuController", "OnclickButton").ok);
        ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
    }
    /// The playing sources whose clip is `clip`.
    std::vector<AudioSource*> playingClip(std::string_view clip) {
        std::vector<AudioSource*> out;
        for (AudioSource* s : audio().sources()) {
            if (s->isPlaying() && s->clip.name == clip)
                out.push_back(s);
        }
        return out;
    }
    /// Whether a tenth of a second of the mix has any sound in it.
    bool mixHeard() {
        std::vector<float> out(2 * 4410);
        audio().mix(out.data(), 4410, 2, 44100);
        return std::any_of(out.begin(), out.end(), [](float v) { return v != 0; });
    }
};

TEST_F(SoundSwitch, OffSilencesTheEffectsOfPlayAndOnBringsThemBack) {
    start();
    toLevelScene();
    // The first bonus level: wanderers without cones, so kills come quickly
    // and no first-kill message stops the game in between.
    profile().level = 6;
    profile().save();
    world->loadScene(6);
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/StartScreen"); }, 2));
    play();
    pressSound();
    ASSERT_FALSE(profile().sound);
    killEnemies(1);
    const std::vector<AudioSource*> thuds = playingClip("kill");
    ASSERT_FALSE(thuds.empty()) << "a kill plays its sound";
    for (AudioSource* s : thuds)
        EXPECT_FALSE(audio().audible(*s)) << s->object().path();
    EXPECT_FALSE(mixHeard()) << "nothing at all is heard, music included";

    pressSound();
    ASSERT_TRUE(profile().sound);
    killEnemies(1);
    const std::vector<AudioSource*> loud = playingClip("kill");
    ASSERT_FALSE(loud.empty());
    EXPECT_TRUE(
        std::any_of(loud.begin(), loud.end(), [&](AudioSource* s) { return audio().audible(*s); }));
    EXPECT_TRUE(mixHeard());
}

TEST_F(SoundSwitch, TheChoiceIsKeptOverARestart) {
    start();
    toLevelScene();
    play();
    pressSound();
    ASSERT_TRUE(audio().masterMute);

    start();
    EXPECT_FALSE(profile().sound);
    EXPECT_TRUE(audio().masterMute) << "silent from the first scene on";
    ASSERT_TRUE(until([&] { return world->activeScene() >= 2; }, 5));
    EXPECT_TRUE(audio().masterMute) << "and in the level";
    EXPECT_FALSE(mixHeard());
    play();
    pressSound();
    start();
    EXPECT_TRUE(profile().sound);
    EXPECT_FALSE(audio().masterMute);
}

}  // namespace
}  // namespace sl::game::test
