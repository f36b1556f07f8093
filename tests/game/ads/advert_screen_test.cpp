// The advert a player sees in the window: the full-screen panel over the
// screens while a video or interstitial plays, its time left and close
// button, and the banner; headless runs show none of it.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

// Each test brings up the level scene with a simulated SDK set by kAds, taps a button that asks
// for an advert, and looks up the panel's objects by path. inWindow() leaves closing to the test,
// so an advert stays up until closeTap(), while the last test keeps the default and lets adverts
// end by themselves. Rewards are judged only by whether the profile's coin count moves.
constexpr const char* kPlaying = "AdsManager/AdvertScreen/Playing";
constexpr const char* kAds = "rewarded=ready,interstitial=ready,outcome=reward,duration=2";

class AdvertScreenFlow : public FlowWorld {
protected:
    /// The start screen of the first level, as the window runs it.
    void inWindow() {
        start(kAds);
        // Left on, auto-close would end the advert without a tap, and the panel could not outlast
        // its countdown.
        ads().setAutoClose(false);
        toLevelScene();
        // A failed ASSERT here leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(
            until([&] { return active("GameControl/Canvas/StartScreen") && !active("Cover"); }, 4));
    }
    UiResult closeTap() {
        return world->system<UiSystem>()->tapObject(find(std::string(kPlaying) + "/Close"));
    }
    // Returns at the first change, up or down; when no change is expected it runs for the whole of
    // `s`.
    bool coinsChangeWithin(int before, double s) {
        return until([&] { return profile().coins != before; }, s);
    }
};

TEST_F(AdvertScreenFlow, AVideoCoversTheScreensWithItsTimeAndClosingEarlyGivesNoReward) {
    inWindow();
    const int coins = profile().coins;
    ASSERT_TRUE(tap("FreeCoin", "OnClick").ok);
    frames(2);
    ASSERT_TRUE(active(kPlaying));
    EXPECT_EQ(text(std::string(kPlaying) + "/Kind"), "Video");
    EXPECT_EQ(text(std::string(kPlaying) + "/Time"), "2 s");
    const UiResult play = tap("MainMenu", "SatrtGame");
    EXPECT_FALSE(play.ok) << "Play is covered while the video plays";
    realSeconds(1.1);
    // Of the 2 s a little under 0.9 s is left, so the label does not simply cut off the fraction.
    EXPECT_EQ(text(std::string(kPlaying) + "/Time"), "1 s");

    ASSERT_TRUE(closeTap().ok);
    frames(2);
    EXPECT_FALSE(active(kPlaying));
    // Three more seconds run past the advert's full 2 s, so a reward paid at its original end
    // would show up too.
    EXPECT_FALSE(coinsChangeWithin(coins, 3)) << "left early: no coins";
    EXPECT_TRUE(tap("MainMenu", "SatrtGame").ok) << "the screens take taps again";
}

TEST_F(AdvertScreenFlow, AVideoWatchedToTheEndPaysWhenTheViewerClosesIt) {
    inWindow();
    const int coins = profile().coins;
    ASSERT_TRUE(tap("FreeCoin", "OnClick").ok);
    realSeconds(2.2);
    ASSERT_TRUE(active(kPlaying)) << "the viewer closes it, not the countdown";
    EXPECT_EQ(text(std::string(kPlaying) + "/Time"), "Reward earned");
    EXPECT_FALSE(coinsChangeWithin(coins, 0.5)) << "paid on closing";
    ASSERT_TRUE(closeTap().ok);
    EXPECT_TRUE(coinsChangeWithin(coins, 5));
    EXPECT_FALSE(active(kPlaying));
}

TEST_F(AdvertScreenFlow, AnInterstitialShowsAsAnAdvertAndTheBannerComesWithPlay) {
    inWindow();
    EXPECT_FALSE(active("AdsManager/AdvertScreen/BannerBottom"));
    ASSERT_TRUE(tap("NoAdsButton", "ShowInter").ok);
    frames(2);
    ASSERT_TRUE(active(kPlaying));
    EXPECT_EQ(text(std::string(kPlaying) + "/Kind"), "Advert");
    ASSERT_TRUE(closeTap().ok);
    frames(2);
    EXPECT_FALSE(active(kPlaying));

    play();
    ASSERT_TRUE(until([&] { return active("AdsManager/AdvertScreen/BannerBottom"); }, 2));
    EXPECT_FALSE(active("AdsManager/AdvertScreen/BannerTop"));
    // The banner is a picture: the joystick under it still takes the drag.
    EXPECT_EQ(find("AdsManager/AdvertScreen/BannerBottom").getComponent<Image>()->raycastTarget,
              false);
}

TEST_F(AdvertScreenFlow, HeadlessRunsShowNoPanelAndAdvertsCloseThemselves) {
    start(kAds);
    toLevelScene();
    ASSERT_TRUE(until([&] { return tap("FreeCoin", "OnClick").ok; }, 4));
    // Read after the accepted tap, so the reward must arrive later than the tap itself to count as
    // a change.
    const int coins = profile().coins;
    bool covered = false;
    const bool paid = until(
        [&] {
            // Gathered at every poll, because a panel that came and went before the payment would
            // be missed by one look at the end.
            covered = covered || active(kPlaying);
            return profile().coins != coins;
        },
        6);
    EXPECT_TRUE(paid);
    EXPECT_FALSE(covered);
    play();
    realSeconds(1);
    // The SDK does have its banner up, so the inactive object below means it is not drawn, not
    // that none was asked for.
    EXPECT_TRUE(ads().bannerVisible());
    EXPECT_FALSE(active("AdsManager/AdvertScreen/BannerBottom"));
}

}  // namespace
}  // namespace sl::game::test
