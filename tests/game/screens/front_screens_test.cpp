// The first scene (terms of use, loading, the level scene load) and the start
// screen of a level scene, on the shipped content.
#include <gtest/gtest.h>

#include "engine/platform/url_opener.h"
#include "engine/ui/image.h"
#include "game/common/build_settings.h"
#include "game/profile/preference_keys.h"
#include "game/screens/level_managment.h"
#include "tests/game/support/args_launcher.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

// Plays the shipped front scene and level scenes as a player would, pressing buttons by object and
// method name and then checking which objects are active, which scene is loaded and what the texts
// say. A run begins with start, and calling it again keeps the data folder, so accepted terms and
// a saved profile carry over into the next run. Tests that begin in a level go through
// toLevelScene first. Changes to the profile are saved before a restart, since the new run takes
// its level from the save file.
class FrontScreens : public FlowWorld {};

TEST_F(FrontScreens, FirstRunShowsTheTermsAndLoadsNothingUntilAccepted) {
    start();
    frames(1);
    EXPECT_TRUE(active("Front/Terms"));
    EXPECT_FALSE(active("Front/Loading"));
    // Ten seconds is four times the loading wait, so a routine started too early would have
    // changed the scene by now.
    realSeconds(10);
    EXPECT_EQ(world->activeScene(), 0);
    PlatformServices& platform = *platformOf(*world);
    EXPECT_FALSE(PreferenceKeys::termsAccepted(platform.preferences()));

    ASSERT_TRUE(tap("levelManagment", "AcceptTerms").ok);
    EXPECT_TRUE(PreferenceKeys::termsAccepted(platform.preferences()));
    EXPECT_EQ(platform.preferences().getInt(PreferenceKeys::terms), 1);
    EXPECT_FALSE(active("Front/Terms"));
    EXPECT_TRUE(active("Front/Loading"));

    // The scene routine waits 2.5 s of game time from the press, while the
    // loading bar fills once every 1.25 s.
    realSeconds(1.0);
    Image& bar = *find("Front/Loading/Bar/Fill").getComponent<Image>();
    EXPECT_EQ(bar.type, ImageType::Filled);
    // After 1.0 s the bar is at 1.0 / 1.25 = 0.8 of its first round; at 1.5 s it has done 1.2
    // rounds and reads 0.2.
    EXPECT_NEAR(bar.fillAmount(), 0.8, 0.03);
    realSeconds(0.5);
    EXPECT_NEAR(bar.fillAmount(), 0.2, 0.03);
    // This brings the time to 2.45 s, just short of the wait's end, and the next 0.1 s crosses it.
    realSeconds(0.95);
    EXPECT_EQ(world->activeScene(), 0);
    realSeconds(0.1);
    EXPECT_EQ(world->activeScene(), profile().level);
    // A new profile starts at level 2, whose scene has the same index.
    EXPECT_EQ(world->activeScene(), 2);
}

TEST_F(FrontScreens, ALaterRunGoesStraightToTheProfilesLevelScene) {
    start();
    toLevelScene();
    profile().level = 5;
    profile().save();

    start();  // the same data folder: key and save file kept
    frames(1);
    EXPECT_FALSE(active("Front/Terms"));
    EXPECT_TRUE(active("Front/Loading"));
    EXPECT_FALSE(tap("levelManagment", "AcceptTerms").ok);  // no terms button to press
    // With no terms to accept, the wait counts from the start of the run.
    realSeconds(2.45);
    EXPECT_EQ(world->activeScene(), 0);
    realSeconds(0.1);
    EXPECT_EQ(world->activeScene(), 5);
    frames(2);
    EXPECT_EQ(level().LevelIndex, 5);
}

TEST_F(FrontScreens, TheLoadedSceneStaysInsideTheBuildList) {
    // A profile level outside the level scenes still lands on a level scene
    // that plays a level, never on a build index that does not exist.
    struct Case {
        int level;
        int scene;
        int levelIndex;
    };
    start();
    toLevelScene();
    // Level 40 is past the last level scene, so it is played in scene 32 but keeps its number.
    // Levels 0 and 1 would name the front scene and the skin scene, so both become level 2 in
    // scene 2.
    for (const Case c :
         {Case{40, 32, 40}, Case{0, 2, 2}, Case{1, 2, 2}, Case{11, 11, 11}, Case{32, 32, 32}}) {
        SCOPED_TRACE(c.level);
        profile().level = c.level;
        profile().save();
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() != 0; }, 4));
        EXPECT_EQ(world->activeScene(), c.scene);
        frames(2);
        EXPECT_EQ(level().LevelIndex, c.levelIndex);
    }
}

TEST_F(FrontScreens, TheTermsLinkOpensTheSettingsAddressWithoutAShell) {
    ArgsLauncher launcher;
    start();
    // The script takes the place of the system's opener and has to be set before the press.
    platformOf(*world)->setUrlOpener(std::make_unique<UrlOpener>(launcher.script()));
    frames(1);
    auto* terms = world->findObjectOfType<levelManagment>();
    ASSERT_NE(terms, nullptr);
    auto settings = world->assets().get<BuildSettings>(kBuildSettingsAsset);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(terms->url, settings->termsUrl);

    ASSERT_TRUE(tap("levelManagment", "OpenUrl").ok);
    // The launcher runs on its own, so its record is read only once it has finished.
    platformOf(*world)->urls().waitForLaunchers();
    const auto [count, url] = launcher.countAndFirst();
    // A single argument equal to the whole address shows that nothing split it on the way.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(url, settings->termsUrl);
}

TEST_F(FrontScreens, TheStartScreenShowsTheLevelAndFollowsTheCoins) {
    start();
    toLevelScene();
    profile().coins = 120;
    profile().save();
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/StartScreen"); }, 1));
    EXPECT_EQ(text("GameControl/Canvas/StartScreen/LevelText"), "Level 2");
    EXPECT_EQ(text("GameControl/Canvas/StartScreen/Coins/Value"), "120");
    profile().coins = 135;
    profile().save();
    // No frame runs between the save and this check, so the text has to change during the save
    // itself.
    EXPECT_EQ(text("GameControl/Canvas/StartScreen/Coins/Value"), "135");
}

TEST_F(FrontScreens, PlayRaisesTheStartOnceAndHidesTheStartScreen) {
    start();
    toLevelScene();
    struct Starts {
        std::vector<bool> values;
        void hit(bool b) { values.push_back(b); }
    } starts;
    EventController::gameStart.join(starts, &Starts::hit);
    play();
    // The event is static and outlives the local listener, which therefore has to leave before it
    // goes out of scope.
    EventController::gameStart.leave(starts, &Starts::hit);
    EXPECT_EQ(starts.values, std::vector<bool>{true});
    EXPECT_FALSE(active("GameControl/Canvas/StartScreen"));
    EXPECT_TRUE(active("GameControl/Canvas/Hud"));
    EXPECT_TRUE(control()->IsGameStarted);
    frames(2);  // the banner loads in answer, a frame later
    EXPECT_TRUE(ads().bannerVisible());
}

TEST_F(FrontScreens, TheSkinSceneLeadsBackToTheLevelScene) {
    start();
    toLevelScene();
    // The press is tried again for up to three seconds, until the menu accepts it.
    ASSERT_TRUE(until([&] { return tap("MainMenu", "LoadSkinScene").ok; }, 3));
    frames(3);
    EXPECT_EQ(world->activeScene(), 1);
    // The index of the level scene is kept across the change of scene, and the way back ends in
    // that same scene.
    EXPECT_EQ(Singleton::currentsceneIndex, 2);
    ASSERT_TRUE(tap("manegerSkins", "LoadPlayScene").ok);
    frames(3);
    EXPECT_EQ(world->activeScene(), 2);
}

}  // namespace
}  // namespace sl::game::test
