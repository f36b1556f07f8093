// The settings panel, the pause menu and its opener in the shipped level scene.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/common/build_settings.h"
#include "game/profile/preference_keys.h"
#include "game/settings/pause_menu_opener.h"
#include "game/settings/setting_canvas.h"
#include "tests/game/support/args_launcher.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

// Scene paths for find() and active(). The tests append "/Card/..." to reach a panel's controls,
// so renaming either object in the scene breaks the lookups below.
constexpr const char* kSettings = "GameControl/Canvas/Settings";
constexpr const char* kPause = "GameControl/Canvas/PauseMenu";

/// What reached the player and the enemies.
struct SettingsHeard {
    // Counted so that a test can tell "nothing was sent" from "the default values were sent".
    int raises = 0;
    float speed = 0, detect = 0;
    bool autoFocus = false, vibration = false;
    // The order must stay speed, detect, auto-focus, vibration: two floats or two bools swapped
    // would still compile and mix up the checks.
    void heard(float s, float d, bool a, bool v) {
        ++raises;
        speed = s;
        detect = d;
        autoFocus = a;
        vibration = v;
    }
};

class SettingsTest : public FlowWorld {
protected:
    // Members are built before this body runs, so `heard` already exists when its address is
    // joined to the event.
    SettingsTest() { EventController::sendSettingData.join(heard, &SettingsHeard::heard); }
    ~SettingsTest() override {
        // The event is static and outlives the fixture, so `heard` has to leave it here, before
        // the member is destroyed.
        EventController::sendSettingData.leave(heard, &SettingsHeard::heard);
    }
    Preferences& prefs() { return platformOf(*world)->preferences(); }
    /// In the level, playing, with the settings panel opened from the pause menu.
    void openSettings() {
        // Accepted terms mean a later run: the game reaches a level scene (index 2 or above) by
        // itself, so waiting is enough. A first run has to be taken there by toLevelScene().
        if (PreferenceKeys::termsAccepted(prefs())) {
            ASSERT_TRUE(until([&] { return world->activeScene() >= 2; }, 5));
        } else {
            toLevelScene();
        }
        // Play must begin before the tap, because the pause button is refused on the start screen.
        // A failed ASSERT leaves this helper but not the test that called it.
        play();
        ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
        ASSERT_TRUE(world->system<UiSystem>()
                        ->tapObject(find(std::string(kPause) + "/Card/SettingsButton"))
                        .ok);
        ASSERT_TRUE(active(kSettings));
    }
    UiResult slide(const std::string& name, float v) {
        return world->system<UiSystem>()->slide(find(std::string(kSettings) + "/Card/" + name), v);
    }
    UiResult tapPath(const std::string& path) {
        return world->system<UiSystem>()->tapObject(find(path));
    }
    SettingsHeard heard;
};

TEST_F(SettingsTest, FirstRunShowsTheEditorDefaultsStoresThemAndSendsNothing) {
    start();
    openSettings();
    // The fallback of -1 cannot be mistaken for a default, so reading 8 and 1 proves that both
    // numbers were written to the preferences.
    EXPECT_FLOAT_EQ(prefs().getFloat(PreferenceKeys::speed, -1), 8);
    EXPECT_FLOAT_EQ(prefs().getFloat(PreferenceKeys::detect, -1), 1);
    EXPECT_FLOAT_EQ(find(std::string(kSettings) + "/Card/Speed").getComponent<Slider>()->value(),
                    8);
    EXPECT_TRUE(find(std::string(kSettings) + "/Card/AutoFocus").getComponent<Toggle>()->isOn());
    EXPECT_TRUE(find(std::string(kSettings) + "/Card/Vibration").getComponent<Toggle>()->isOn());
    // Unlike the numbers, the auto-focus switch has no stored key yet, so its "on" state does not
    // come from the preferences.
    EXPECT_FALSE(prefs().hasKey(PreferenceKeys::autoFocus));
    EXPECT_EQ(heard.raises, 0);
}

TEST_F(SettingsTest, ChangesAreStoredAtOnceAndReachThePlayAndEnemiesOnlyOnOk) {
    start();
    openSettings();
    ASSERT_TRUE(slide("Speed", 10.5f).ok);
    ASSERT_TRUE(slide("Detect", 2.25f).ok);
    ASSERT_TRUE(tapPath(std::string(kSettings) + "/Card/AutoFocus").ok);
    // 10.5 and 2.25 are exact in binary, so the labels can be compared as plain text.
    EXPECT_EQ(text(std::string(kSettings) + "/Card/SpeedValue"), "10.5");
    EXPECT_EQ(text(std::string(kSettings) + "/Card/DetectValue"), "2.25");
    EXPECT_FLOAT_EQ(prefs().getFloat(PreferenceKeys::speed), 10.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat(PreferenceKeys::detect), 2.25f);
    // The tap turned the switch from on to off, and off is stored as -1, not 0.
    EXPECT_EQ(prefs().getInt(PreferenceKeys::autoFocus), -1);
    EXPECT_EQ(heard.raises, 0) << "moving a control sends nothing";

    ASSERT_TRUE(tap("SettingCanvas", "OkButon").ok);
    EXPECT_EQ(heard.raises, 1);
    EXPECT_FLOAT_EQ(heard.speed, 10.5f);
    EXPECT_FLOAT_EQ(heard.detect, 2.25f);
    EXPECT_FALSE(heard.autoFocus);
    EXPECT_TRUE(heard.vibration);
    EXPECT_FALSE(active(kSettings));

    // Remembered across a restart: the panel opens with auto-focus off.
    start();
    // The first run accepted the terms, so this call takes the waiting branch. The data was not
    // cleared in between, which is what lets the choices survive.
    openSettings();
    EXPECT_FALSE(find(std::string(kSettings) + "/Card/AutoFocus").getComponent<Toggle>()->isOn());
    EXPECT_FLOAT_EQ(find(std::string(kSettings) + "/Card/Speed").getComponent<Slider>()->value(),
                    10.5f);
}

TEST_F(SettingsTest, UnusableStoredNumbersFallBackToTheEditorValuesAndRangesHold) {
    struct Case {
        float stored;
        float shown;
    };
    // Not-a-number, negative and zero values give the editor's 8, while 500 is a usable number
    // above the range and is held at 12.
    for (const Case c : {Case{std::nanf(""), 8}, Case{-3, 8}, Case{0, 8}, Case{500, 12}}) {
        SCOPED_TRACE(c.stored);
        // Clears what the previous case stored, so each case begins as a first run.
        freshData();
        start();
        // Must come after start(), which provides the world that prefs() reads from, and before
        // the panel opens and takes up the stored value.
        prefs().setFloat(PreferenceKeys::speed, c.stored);
        openSettings();
        auto* canvas = find(kSettings).getComponent<SettingCanvas>();
        EXPECT_FLOAT_EQ(canvas->PlayerSpeed, c.shown);
        ASSERT_TRUE(tap("SettingCanvas", "OkButon").ok);
        // The value sent on OK must be the corrected one too, not the raw number in the
        // preferences.
        EXPECT_FLOAT_EQ(heard.speed, c.shown);
    }
}

TEST_F(SettingsTest, ThePauseMenuFreezesTheGameAndClosingItRunsItAgain) {
    start();
    toLevelScene();
    EXPECT_FALSE(tap("PauseMenuOpener", "Open").ok) << "the pause button shows with the game";
    play();
    ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
    EXPECT_TRUE(active(kPause));
    EXPECT_EQ(world->timeScale(), 0);
    ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
    EXPECT_FALSE(active(kPause));
    EXPECT_EQ(world->timeScale(), 1);

    // A lost level stands still: no pause is offered, so closing cannot unfreeze it.
    beSeen();
    ASSERT_TRUE(control()->lost());
    auto* opener = world->findObjectOfType<PauseMenuOpener>();
    ASSERT_NE(opener, nullptr);
    // Called directly rather than through a tap, so it is Open() itself that has to refuse, not a
    // hidden button.
    opener->Open();
    EXPECT_FALSE(active(kPause));
    EXPECT_EQ(world->timeScale(), 0);
}

TEST_F(SettingsTest, TheBackKeyOpensAndClosesThePauseMenuOnceTheGameRuns) {
    start();
    toLevelScene();
    InputSystem& input = *world->system<InputSystem>();
    // The handler may not be set as soon as the scene is up, and it has to exist before it is
    // called. Its result tells who takes the key: true for the game, false for the window.
    ASSERT_TRUE(until([&] { return static_cast<bool>(input.backHandler); }, 1));
    EXPECT_FALSE(input.backHandler()) << "on the start screen the window takes the key";
    play();
    EXPECT_TRUE(input.backHandler());
    EXPECT_TRUE(active(kPause));
    EXPECT_TRUE(input.backHandler());
    EXPECT_FALSE(active(kPause));
    EXPECT_EQ(world->timeScale(), 1);

    // From the settings panel the key steps back to the menu first.
    input.backHandler();
    ASSERT_TRUE(tapPath(std::string(kPause) + "/Card/SettingsButton").ok);
    EXPECT_TRUE(input.backHandler());
    EXPECT_FALSE(active(kSettings));
    EXPECT_TRUE(active(kPause));
    EXPECT_TRUE(input.backHandler());
    EXPECT_FALSE(active(kPause));

    // Leaving the level leaves the key to the window.
    ASSERT_TRUE(world->loadSceneNow(0));
    // Checks that the handler itself is empty, not that a call to it returns false.
    EXPECT_FALSE(input.backHandler);
}

TEST_F(SettingsTest, OnTheStartScreenTheBackKeyClosesTheWheelButNeverLosesItsPrize) {
    const std::string wheel = "GameControl/Canvas/StartScreen/WheelScreen";
    start();
    toLevelScene();
    InputSystem& input = *world->system<InputSystem>();
    ASSERT_TRUE(until([&] { return static_cast<bool>(input.backHandler); }, 1));
    // The tap is repeated until the button accepts it, for up to 4 seconds, and stops at the first
    // success.
    ASSERT_TRUE(until([&] { return tapPath("GameControl/Canvas/StartScreen/Wheel").ok; }, 4));
    frames(1);
    ASSERT_TRUE(active(wheel));
    EXPECT_TRUE(input.backHandler()) << "the key closes the wheel, not the game";
    EXPECT_FALSE(active(wheel));
    EXPECT_TRUE(active("GameControl/Canvas/StartScreen"));

    // A spin turning, then its prize to confirm: the key is taken and the
    // wheel stays up until the prize is in.
    ASSERT_TRUE(tapPath("GameControl/Canvas/StartScreen/Wheel").ok);
    frames(1);
    ASSERT_TRUE(tapPath(wheel + "/FreeSpin").ok);
    frames(2);
    EXPECT_TRUE(input.backHandler());
    EXPECT_TRUE(active(wheel)) << "while the wheel turns";
    ASSERT_TRUE(until([&] { return active(wheel + "/AnimationMoney"); }, 15));
    EXPECT_TRUE(input.backHandler());
    EXPECT_TRUE(active(wheel)) << "while the prize waits";
    // Read just before collecting, so the gain can be put down to the Collect tap. The amount is
    // left open and just has to be more than nothing.
    const std::int64_t before = profile().coins;
    ASSERT_TRUE(tapPath(wheel + "/AnimationMoney/Collect").ok);
    EXPECT_GT(profile().coins, before);
    frames(1);
    // With the prize collected the first press closes the wheel, and the next one finds nothing to
    // close.
    EXPECT_TRUE(input.backHandler());
    EXPECT_FALSE(active(wheel));
    EXPECT_FALSE(input.backHandler()) << "back on the start screen the window takes the key";
}

TEST_F(SettingsTest, TheSoundButtonReallyMutesTheGameAndSavesEachPress) {
    start();
    toLevelScene();
    play();
    ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
    AudioSource& music = *profile().audio.get();
    EXPECT_TRUE(music.isPlaying());
    // The reference is kept across both presses, so the sprite has to change on this same Image.
    auto& icon = *find(std::string(kPause) + "/Card/Sound/Icon").getComponent<Image>();
    EXPECT_EQ(icon.sprite.name, "sound_on");
    ASSERT_TRUE(tap("SettingMenuController", "OnclickButton").ok);
    EXPECT_FALSE(profile().sound);
    EXPECT_TRUE(music.mute);
    EXPECT_EQ(icon.sprite.name, "sound_off");
    // Reads the save file back instead of the profile in memory, which proves that the press alone
    // wrote it.
    EXPECT_FALSE(SaveLoad::read(SaveLoad::filePath(*world)).data->sound);
    ASSERT_TRUE(tap("SettingMenuController", "OnclickButton").ok);
    EXPECT_TRUE(profile().sound);
    EXPECT_FALSE(music.mute);
    EXPECT_TRUE(SaveLoad::read(SaveLoad::filePath(*world)).data->sound);
}

TEST_F(SettingsTest, RateUsOpensTheStoreAddressWithoutAShell) {
    ArgsLauncher launcher;
    start();
    // The opener belongs to the running world's platform, so it is replaced after start() and
    // before the button is tapped.
    platformOf(*world)->setUrlOpener(std::make_unique<UrlOpener>(launcher.script()));
    toLevelScene();
    play();
    ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
    ASSERT_TRUE(tap("SettingMenuController", "RateUs").ok);
    // The launcher runs apart from the test, so its record is read after it has finished.
    platformOf(*world)->urls().waitForLaunchers();
    const auto [count, url] = launcher.countAndFirst();
    // One argument means the address arrived whole, not split into words.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(url, world->assets().get<BuildSettings>(kBuildSettingsAsset)->storeUrl);
}

}  // namespace
}  // namespace sl::game::test
