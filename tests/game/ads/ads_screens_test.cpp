// The test panel, the interstitial button and scene loads through the wrapper.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/ads/no_ads_button.h"
#include "game/ads/test_ads.h"
#include "tests/game/ads/ads_fixture.h"

namespace sl::game::test {
namespace {

// The panel keeps its count in the text itself: it reads the number, adds one and writes it back,
// so 41 becomes 42. A watched video raises both true and false, and just the true counts,
// otherwise one video would add two.
TEST_F(AdsFixture, TheTestPanelCountsEveryRewardWhoeverAskedForIt) {
    AdsManager& ads = wrapper("rewarded=ready,outcome=reward,duration=0");
    Object& panel = world.createObject("TestAds");
    Text& count = panel.addComponent<Text>();
    count.text = "41";
    auto& test = panel.addComponent<TestAds>();
    test.AdsText = &count;
    frames(2);
    ads.ShowRewardVideo("Shop_item_reward");  // another screen's video
    frames(3);
    EXPECT_EQ(count.text, "42");
    test.ShowVideo("Mainscreen_freecoin_reward");
    frames(3);
    EXPECT_EQ(count.text, "43");
    EventController::videoRewarded.raise(false);
    EXPECT_EQ(count.text, "43");

    LogCapture log;
    // Text that does not parse counts as 0, so the next reward writes 1 and logs the text it could
    // not read.
    count.text = "lots";
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(count.text, "1");
    EXPECT_TRUE(log.contains("TestAds: 'lots' is not a number"));

    panel.setActive(false);  // left the event with its object
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(count.text, "1");
}

// The button has no gate of its own. The first press opens an interstitial and closes the
// wrapper's gate, and the second merely opens the gate again, hence one opening after two presses.
TEST_F(AdsFixture, TheNoAdsButtonAsksForTheDefaultInterstitialThroughTheGate) {
    AdsManager& ads = wrapper("rewarded=ready,interstitial=ready,duration=0");
    frames(2);
    Object& button = world.createObject("NoAds");
    auto& noAds = button.addComponent<NoAdsButton>();
    noAds.ShowInter();
    frames(3);
    noAds.ShowInter();
    frames(3);
    EXPECT_EQ(interstitials.opened, 1);
    EXPECT_TRUE(ads.canShowInter);
    ASSERT_FALSE(interstitials.placements.empty());
    EXPECT_EQ(interstitials.placements.back(), "DefaultInterstitial");
}

/// A build list of empty scenes, each with one object named after its index.
class NumberedScenes : public SceneSource {
public:
    // Valid indices run from 0 to 11, which makes "12" the first one out of range in the test
    // below.
    int sceneCount() const override { return 12; }
    bool buildScene(int index, World& w, std::vector<std::unique_ptr<Object>>& roots,
                    std::string&) override {
        roots.push_back(w.createDetached("Scene" + std::to_string(index)));
        return true;
    }
};

TEST_F(AdsFixture, GoToNextSceneTakesABuildIndexOrASceneFileName) {
    NumberedScenes scenes;
    world.setSceneSource(&scenes);
    // The two sources do different jobs: the build list under this root turns names such as
    // "skins" into indices, while `scenes` supplies the content for an index.
    world.assets().setRoot(std::string(SL_SOURCE_DIR) + "/assets");  // the shipped build list
    AdsManager& ads = wrapper("rewarded=ready");
    struct Case {
        const char* name;
        int scene;
    };
    // From the second case on, each target differs from the scene before it, so a call that loaded
    // nothing would fail the check. The last case leaves scene 2 active, which the bad names below
    // rely on.
    for (const Case c :
         {Case{"3", 3}, Case{"skins", 1}, Case{"scenes/boot.json", 0}, Case{"level", 2}}) {
        SCOPED_TRACE(c.name);
        ads.GoToNextScene(c.name);
        frames(2);
        EXPECT_EQ(world.activeScene(), c.scene);
        EXPECT_EQ(AdsManager::_instance.get(), &ads);  // the wrapper survives the load
    }
    LogCapture log;
    // An unknown name, an index one past the end and a negative index are all refused with a log
    // line, and the active scene stays as it was.
    for (const char* bad : {"nowhere", "12", "-1"}) {
        ads.GoToNextScene(bad);
        frames(2);
        EXPECT_EQ(world.activeScene(), 2);
        EXPECT_TRUE(log.contains(std::string("AdsManager: no scene called '") + bad + "'"));
    }
}

}  // namespace
}  // namespace sl::game::test
