// The advert simulator: callbacks in the order the behaviour says, one frame
// later or after the advert's duration, never inside the call that asked.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/engine/ads/ads_test_support.h"

namespace sl::test {
namespace {

using Names = std::vector<std::string>;

// Drives the advert service frame by frame and checks which callbacks reach a logging listener, in
// what order and on which frame. A test usually sets the behaviour through `start`, asks for an
// advert, sees that nothing has answered yet, then advances frames and compares the log. Log
// entries have the form `name@frame`, and `names()` gives them without the frame. Settings can
// change between requests through `applySettings`, and the log is cleared where only the later
// callbacks matter.
class AdsServiceTest : public AdsFixture {};

TEST_F(AdsServiceTest, RewardedCallbacksFollowTheOutcomeAndOrder) {
    struct Case {
        const char* settings;
        Names expect;
    };
    // Only the two reward outcomes have "ended". `order` swaps just the last two callbacks, a
    // closed advert stops after its impression, and a failed one never opens.
    const Case cases[] = {
        {"outcome=reward,order=reward-first",
         {"opened", "started", "impression(rewarded_video)", "ended", "rewarded(P)", "closed"}},
        {"outcome=reward,order=close-first",
         {"opened", "started", "impression(rewarded_video)", "ended", "closed", "rewarded(P)"}},
        {"outcome=close", {"opened", "started", "impression(rewarded_video)", "closed"}},
        {"outcome=fail", {"showFailed(6)"}},
    };
    start("rewarded=ready");
    EXPECT_EQ(log.names(), Names{"available(true)"});
    for (const auto& c : cases) {
        ASSERT_TRUE(ads.applySettings(c.settings));
        log.clear();
        ASSERT_TRUE(ads.isRewardedVideoAvailable());
        int64_t asked = world.time().frameCount;
        ads.showRewardedVideo("P");
        EXPECT_TRUE(log.entries.empty()) << "answered inside the call";
        // The advert counts as taken from the moment of the call, a frame before "opened" is
        // heard.
        EXPECT_FALSE(ads.isRewardedVideoAvailable());  // one advert at a time
        frames(1);
        EXPECT_EQ(log.names(), c.expect) << c.settings;
        // The text after '@' is the frame of the callback. With no duration set, the whole
        // sequence falls on the single frame after the request.
        for (const auto& e : log.entries)
            EXPECT_EQ(e.substr(e.find('@') + 1), std::to_string(asked + 1)) << e;
        frames(2);
        EXPECT_EQ(log.entries.size(), c.expect.size()) << "nothing more comes";
    }
}

TEST_F(AdsServiceTest, AnAdvertPlaysForItsDurationOfRealTime) {
    start("rewarded=ready,outcome=reward,duration=0.5");
    log.clear();
    world.setTimeScale(0);  // adverts run while the game is paused
    ads.showRewardedVideo("Endlevel_win_x3coin_reward");
    frames(1);
    EXPECT_EQ(log.names(), (Names{"opened", "started", "impression(rewarded_video)"}));
    EXPECT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingPlacement(), "Endlevel_win_x3coin_reward");
    EXPECT_FLOAT_EQ(ads.remainingSeconds(), 0.5f);
    // 15 frames of 1/60 s are 0.25 s, which leaves half of the 0.5 s.
    frames(15);
    EXPECT_NEAR(ads.remainingSeconds(), 0.25f, 1e-4f);
    EXPECT_EQ(log.entries.size(), 3u);
    // This makes 29 frames since the advert opened, one short of its duration.
    frames(14);
    EXPECT_EQ(log.entries.size(), 3u);
    frames(1);  // 30 frames of 1/60 s after it opened
    EXPECT_EQ(log.names(), (Names{"opened", "started", "impression(rewarded_video)", "ended",
                                  "rewarded(Endlevel_win_x3coin_reward)", "closed"}));
    // The request is made on frame 1, the advert opens on frame 2, and 30 frames later it is frame
    // 32.
    EXPECT_EQ(log.entries.back(), "closed@32");
    EXPECT_FALSE(ads.isShowing());
}

TEST_F(AdsServiceTest, ClosingEarlyInAWindowGivesNoReward) {
    start("rewarded=ready,outcome=reward,duration=2");
    // Without this the advert would close by itself when its time is up; here it waits for
    // `close()`.
    ads.setAutoClose(false);
    log.clear();
    ads.showRewardedVideo("Shop_item_reward");
    frames(31);  // 0.5 s into the countdown
    ads.close();
    // `close()` is answered on the next frame too, so the log still holds only the three opening
    // callbacks.
    EXPECT_EQ(log.entries.size(), 3u);
    frames(1);
    EXPECT_EQ(log.names(), (Names{"opened", "started", "impression(rewarded_video)", "closed"}));

    // Watching to the end earns it; the viewer's close then delivers it.
    log.clear();
    ads.showRewardedVideo("Shop_item_reward");
    // One frame opens the advert and the other 199 last about 3.3 s, well past its 2 s, yet it
    // stays up.
    frames(200);
    EXPECT_TRUE(ads.isShowing());
    EXPECT_TRUE(ads.rewardEarned());
    EXPECT_EQ(ads.remainingSeconds(), 0.0f);
    // The click falls between the end and the close, which shows that the earned reward is held
    // back until the advert closes.
    ads.clickAd();
    ads.close();
    frames(1);
    EXPECT_EQ(log.names(),
              (Names{"opened", "started", "impression(rewarded_video)", "ended",
                     "clicked(Shop_item_reward)", "rewarded(Shop_item_reward)", "closed"}));
}

TEST_F(AdsServiceTest, RewardedNoneIsNeverAvailableAndShowFails) {
    start("rewarded=none");
    // Ten seconds of frames, so that a video which merely loads late would show up.
    frames(600);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo("P");
    EXPECT_TRUE(log.entries.empty());
    frames(1);
    EXPECT_EQ(log.names(), Names{"showFailed(2)"});
}

TEST_F(AdsServiceTest, InterstitialsFollowTheirSetting) {
    start("interstitial=none");
    EXPECT_FALSE(ads.isInterstitialReady());
    ads.loadInterstitial();
    ads.showInterstitial("DefaultInterstitial");
    EXPECT_TRUE(log.entries.empty());
    frames(1);
    EXPECT_EQ(log.names(), (Names{"i.loadFailed(2)", "i.showFailed(5)"}));
    EXPECT_FALSE(ads.isInterstitialReady());

    log.clear();
    // Switching to ready announces an interstitial on the next frame without a new
    // `loadInterstitial` call.
    ASSERT_TRUE(ads.applySettings("interstitial=ready,outcome=reward"));
    frames(1);
    EXPECT_EQ(log.names(), Names{"i.ready"});
    ASSERT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial("DefaultInterstitial");
    EXPECT_FALSE(ads.isInterstitialReady());  // used up
    frames(1);
    EXPECT_EQ(log.names(),
              (Names{"i.ready", "i.opened", "i.shown", "impression(interstitial)", "i.closed"}));
    frames(1);
    EXPECT_EQ(log.names().back(), "i.ready");  // always ready: the next is there at once
    EXPECT_TRUE(ads.isInterstitialReady());

    // A failed show uses the interstitial up too, and another takes its place.
    ASSERT_TRUE(ads.applySettings("outcome=fail"));
    log.clear();
    ads.showInterstitial("DefaultInterstitial");
    frames(2);
    EXPECT_EQ(log.names(), (Names{"i.showFailed(6)", "i.ready"}));
}

TEST_F(AdsServiceTest, ShowingWhileShowingFails) {
    start("rewarded=ready,interstitial=ready,outcome=reward,duration=1");
    log.clear();
    ads.showRewardedVideo("A");
    // The first request has not opened yet but already holds the screen, so this one and the
    // interstitial are both refused with code 4.
    ads.showRewardedVideo("B");
    ads.showInterstitial("DefaultInterstitial");
    frames(1);
    // Answers come in the order they were asked for.
    EXPECT_EQ(log.names(), (Names{"opened", "started", "impression(rewarded_video)",
                                  "showFailed(4)", "i.showFailed(4)"}));
    // 60 frames after the opening is exactly the advert's 1 s, so the refused requests have not
    // cut it short.
    frames(60);
    EXPECT_EQ(log.names().back(), "closed");
    EXPECT_EQ(log.names()[log.entries.size() - 2], "rewarded(A)");
}

TEST_F(AdsServiceTest, BeforeInitialisationNothingWorks) {
    LogCapture capture;
    // An empty key is refused, and each later request is then answered with code 1 on the next
    // frame.
    ads.init("");
    EXPECT_TRUE(capture.contains("ads: initialisation refused: empty application key"));
    EXPECT_FALSE(ads.initialised());
    ads.showRewardedVideo("P");
    ads.loadInterstitial();
    ads.loadBanner(BannerSize::Banner, BannerPosition::Bottom, "Banner_bottom");
    frames(1);
    EXPECT_EQ(log.names(), (Names{"showFailed(1)", "i.loadFailed(1)", "b.loadFailed(1)"}));
    ads.validateIntegration();
    EXPECT_TRUE(capture.contains("not initialised yet"));
}

TEST_F(AdsServiceTest, TheDefaultMixLoadsVideosAfterADelayAndRepeatsWithTheSeed) {
    // Each run builds its own registry, world and service, so the seed is the only thing that
    // differs between runs. 3600 frames of 1/60 s make a minute of play.
    auto run = [](uint32_t seed) {
        ComponentRegistry reg;
        World w(reg, seed);
        AdsService& a = ensureAdsService(w);
        AdsLog l(w);
        a.addListener(l);
        a.init("85460dcd1");
        int shown = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            if (a.isRewardedVideoAvailable() && shown < 5) {
                a.showRewardedVideo("P");
                ++shown;
            }
            if (!a.isInterstitialReady())
                a.loadInterstitial();
            w.advance(1.0f / 60);
        }
        // The log was declared after the world and is destroyed before it, so it leaves the
        // service first.
        a.removeListener(l);
        return l.entries;
    };
    auto first = run(7);
    // Whole entries are compared, frame numbers included, so the loading times must repeat as well
    // as the order.
    EXPECT_EQ(first, run(7));
    ASSERT_FALSE(first.empty());
    // Not ready at once: the first video arrives after a load of at least 0.5 s.
    size_t firstVideo = 0;
    while (firstVideo < first.size() && first[firstVideo].rfind("available(true)", 0) != 0)
        ++firstVideo;
    ASSERT_LT(firstVideo, first.size());
    // 0.5 s at 60 frames a second is frame 30.
    EXPECT_GE(std::stoi(first[firstVideo].substr(first[firstVideo].find('@') + 1)), 30);
    // Each watched video is used up and another one loads later.
    int opened = 0, unavailable = 0;
    for (const auto& e : first) {
        // Matching at position 0 leaves out interstitial entries, which start with "i.".
        opened += e.rfind("opened@", 0) == 0;
        unavailable += e.rfind("available(false)", 0) == 0;
    }
    EXPECT_GE(opened, 3);
    EXPECT_GE(unavailable, 3);
}

TEST_F(AdsServiceTest, ChangingTheBehaviourAtRunTime) {
    start("rewarded=ready");
    ASSERT_TRUE(ads.isRewardedVideoAvailable());
    ASSERT_TRUE(ads.applySettings("rewarded=none"));
    frames(1);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    std::string error;
    EXPECT_FALSE(ads.applySettings("rewarded=soon", &error));
    // A refused value leaves the earlier setting in force.
    EXPECT_EQ(ads.behaviour().rewarded, AdsBehaviour::Availability::None);
    EXPECT_NE(error.find("bad value 'soon'"), std::string::npos);
    ASSERT_TRUE(ads.applySettings("rewarded=ready"));
    frames(1);
    // Exactly three entries: each accepted change is announced once, and the refused one not at
    // all.
    EXPECT_EQ(log.names(), (Names{"available(true)", "available(false)", "available(true)"}));
}

TEST_F(AdsServiceTest, NetworkLossMakesVideosUnavailableWhenTracked) {
    ads.shouldTrackNetworkState(true);
    start("rewarded=ready,interstitial=none");
    ads.setNetworkAvailable(false);
    frames(1);
    EXPECT_FALSE(ads.isRewardedVideoAvailable());
    ads.loadInterstitial();
    frames(1);
    ads.setNetworkAvailable(true);
    frames(1);
    EXPECT_TRUE(ads.isRewardedVideoAvailable());
    // The load fails with 3, not the 2 that `interstitial=none` gives otherwise: the lost network
    // is reported first.
    EXPECT_EQ(log.names(),
              (Names{"available(true)", "available(false)", "i.loadFailed(3)", "available(true)"}));
}

TEST_F(AdsServiceTest, BannerLoadsShowsAndGoes) {
    start("rewarded=none");
    ads.loadBanner(BannerSize::Banner, BannerPosition::Bottom, "Banner_bottom");
    // Displaying before the load completes is remembered, and the banner appears with "b.loaded"
    // without a second call.
    ads.displayBanner();
    EXPECT_FALSE(ads.bannerVisible());
    frames(1);
    EXPECT_EQ(log.names(), Names{"b.loaded"});
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::Bottom);
    ads.clickBanner();
    // With true the click leaves the application: "b.left" follows it in place of "b.presented"
    // and "b.dismissed".
    ads.clickBanner(true);
    frames(1);
    EXPECT_EQ(log.names(), (Names{"b.loaded", "b.clicked", "b.presented", "b.dismissed",
                                  "b.clicked", "b.left"}));
    ads.destroyBanner();
    EXPECT_FALSE(ads.bannerVisible());
    // A load dropped before it completes never answers.
    log.clear();
    ads.loadBanner(BannerSize::Banner, BannerPosition::Bottom, "Banner_bottom");
    ads.destroyBanner();
    frames(2);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(AdsServiceTest, AListenerLeavingDuringADeliveryHearsNoMore) {
    struct Leaver : AdsListener {
        AdsService* ads = nullptr;
        AdsListener* other = nullptr;
        int heard = 0;
        void onRewardedVideoOpened() override {
            ++heard;
            // Removes this listener and the next one in line while "opened" is still being
            // delivered, so the service's walk over its listeners must survive both.
            ads->removeListener(*this);
            ads->removeListener(*other);
        }
        void onRewardedVideoClosed() override { ++heard; }
    };
    Leaver leaver;
    AdsLog second(world);
    leaver.ads = &ads;
    leaver.other = &second;
    // Moves the fixture's log behind the other two, so that its full sequence shows the delivery
    // going on past the removed listeners.
    ads.removeListener(log);
    ads.addListener(leaver);
    ads.addListener(second);
    ads.addListener(log);
    start("rewarded=ready,outcome=reward");
    ads.showRewardedVideo("P");
    frames(1);
    EXPECT_EQ(leaver.heard, 1);
    EXPECT_EQ(second.names(), Names{"available(true)"});  // removed before "opened" reached it
    EXPECT_EQ(log.names().back(), "closed");
}

}  // namespace
}  // namespace sl::test
