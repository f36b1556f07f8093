// The advertising wrapper: initialisation, the interstitial gate, rewarded
// videos and the events they become, and the one-wrapper rule.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/ads_manager.h"
#include "tests/game/ads/ads_fixture.h"

namespace sl::game::test {
namespace {

using Entries = std::vector<std::string>;

// The capture is created before the wrapper because the lines it looks for are logged while the
// wrapper starts. `wrapper` has already run one frame, and the availability results are read after
// one more. The exact comparison also shows that starting up raises a single button event and no
// reward answer.
TEST_F(AdsFixture, TheStartStepInitialisesTheSdkWithTheBuildSettingsKey) {
    LogCapture log;
    AdsManager& ads = wrapper("rewarded=ready");
    EXPECT_TRUE(sdk().initialised());
    EXPECT_TRUE(log.contains("application key '0a1b2c3d4'"));
    EXPECT_TRUE(log.contains("ads: integration:"));
    EXPECT_EQ(AdsManager::_instance.get(), &ads);
    // Availability arrives as an event and as the status line.
    frames(1);
    EXPECT_EQ(bus.entries, Entries{"button(1)"});
    EXPECT_EQ(ads.AdsState, "rewarded video available: true");
}

// Passing false leaves the wrapper's settings reference unset, so there is no key to start the SDK
// with. `VerifRewarded` must still be callable in that state and answers false, although the
// simulator was told that a rewarded video is ready.
TEST_F(AdsFixture, WithoutBuildSettingsTheSdkStaysUninitialised) {
    LogCapture log;
    AdsManager& ads = wrapper("rewarded=ready", false);
    EXPECT_FALSE(sdk().initialised());
    EXPECT_TRUE(log.contains("AdsManager: no build settings"));
    EXPECT_FALSE(ads.VerifRewarded());
}

// The gate starts open. Request 1 shows and closes it, request 2 shows nothing but opens it again,
// request 3 shows, and so on, which gives the opened counts 1, 1, 2, 2, 3 over five requests.
TEST_F(AdsFixture, EverySecondInterstitialRequestShows) {
    AdsManager& ads = wrapper("rewarded=ready,interstitial=ready,duration=0");
    frames(2);
    std::vector<bool> gate;
    std::vector<int> opened;
    for (int i = 0; i < 5; ++i) {
        ads.ShowIntertiate("DefaultInterstitial");
        // The gate is read straight after the call because it flips within the request itself,
        // while the opening is counted only after three more frames.
        gate.push_back(ads.canShowInter);
        frames(3);
        opened.push_back(interstitials.opened);
    }
    EXPECT_EQ(gate, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(opened, (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_EQ(interstitials.placements.front(), "DefaultInterstitial");
}

// A rewarded video uses up the gate just as an interstitial does, so the player is spared an
// interstitial right after it. The first request afterwards leaves the count at 0 and the second
// brings it to 1.
TEST_F(AdsFixture, ARewardedVideoClosesTheGate) {
    AdsManager& ads = wrapper("rewarded=ready,interstitial=ready,outcome=reward,duration=0");
    frames(2);
    ASSERT_TRUE(ads.canShowInter);
    ads.ShowRewardVideo("Endlevel_win_x3coin_reward");
    EXPECT_FALSE(ads.canShowInter);
    frames(3);
    ads.ShowIntertiate("DefaultInterstitial");  // only reloads, and opens the gate
    frames(3);
    EXPECT_EQ(interstitials.opened, 0);
    EXPECT_TRUE(ads.canShowInter);
    ads.ShowIntertiate("DefaultInterstitial");
    frames(3);
    EXPECT_EQ(interstitials.opened, 1);
}

// The game gets true for the reward and false for the close, in whichever order the SDK reports
// them, so a false may come before the true of the same video. The status line keeps the later of
// the two: with close-first it ends on the reward, with reward-first on the close.
TEST_F(AdsFixture, AWatchedVideoAnswersTrueThenFalseInTheSdksOrder) {
    struct Case {
        const char* behaviour;
        Entries events;
        const char* state;
    };
    const Case cases[] = {
        {"outcome=reward,order=reward-first",
         {"rewarded(1)", "rewarded(0)"},
         "rewarded video closed"},
        {"outcome=reward,order=close-first",
         {"rewarded(0)", "rewarded(1)"},
         "rewarded video rewarded: 1 Reward (placement Shop_item_reward)"},
        {"outcome=close", {"rewarded(0)"}, "rewarded video closed"},
        {"outcome=fail",
         {"rewarded(0)", "button(0)"},
         "rewarded video show failed: code 6, the advert could not be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdsManager& ads = wrapper(std::string("rewarded=ready,duration=0,") + c.behaviour);
        frames(2);
        // Drops the availability event from start-up, so that the list holds just what this show
        // caused.
        bus.entries.clear();
        ads.ShowRewardVideo("Shop_item_reward");
        frames(3);
        // `button(0)` is left in, since the failing case expects it.
        std::erase(bus.entries, "button(1)");  // availability coming back after the show
        EXPECT_EQ(bus.entries, c.events);
        // `rfind` from position 0 gives 0 only when the status begins with the expected text, so
        // whatever follows that text is not compared.
        EXPECT_EQ(ads.AdsState.rfind(c.state, 0), 0u) << ads.AdsState;
        // The wrapper has to be gone before the next case starts its own, because a wrapper that
        // finds another one in place destroys itself.
        world.destroy(ads.object());
        frames(1);
    }
}

// Polling for a rewarded video has a side effect: while none is ready, each poll also asks for an
// interstitial load. With no interstitial to be had, those loads fail and can be counted.
TEST_F(AdsFixture, NoVideoReadyMeansNoShowNoAnswerAndAnInterstitialLoad) {
    AdsManager& ads = wrapper("rewarded=none,interstitial=none");
    frames(2);
    bus.entries.clear();
    // Counted as a difference, so that loads which failed during start-up do not matter.
    const int failedBefore = interstitials.loadFailed;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ads.VerifRewarded());
        frames(1);
    }
    EXPECT_EQ(interstitials.loadFailed - failedBefore, 3);  // one load asked per poll
    ads.ShowRewardVideo("Shop_item_reward");
    frames(3);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_TRUE(ads.canShowInter);  // untouched: nothing was shown
}

// At 60 frames a second the first wait ends about four seconds after the show, when nothing may be
// ready yet. The second wait allows four more, which leaves room for the reload at five seconds
// and for the time the load itself takes.
TEST_F(AdsFixture, AnInterstitialIsReloadedFiveSecondsAfterItShows) {
    AdsManager& ads = wrapper("interstitial=mix,rewarded=ready");
    sdk().loadInterstitial();
    ASSERT_TRUE(until([&] { return ads.verifInter(); }, 5));
    ads.ShowIntertiate("DefaultInterstitial");
    frames(2);
    EXPECT_EQ(interstitials.opened, 1);
    frames(60 * 4);
    EXPECT_FALSE(ads.verifInter());  // used up, no reload yet
    ASSERT_TRUE(until([&] { return ads.verifInter(); }, 4));
}

// The first wrapper stays the instance even before the second object has gone, which is checked
// two frames later. A subscription left behind by the second would show up as repeated entries in
// the final list.
TEST_F(AdsFixture, ALaterWrapperDestroysItselfAndAddsNoEvents) {
    AdsManager& first = wrapper("rewarded=ready,outcome=reward,duration=0");
    Object& second = world.createObject("Second");
    second.addComponent<AdsManager>();
    EXPECT_EQ(AdsManager::_instance.get(), &first);
    frames(2);
    EXPECT_EQ(world.find("Second"), nullptr);
    bus.entries.clear();
    first.ShowRewardVideo("Shop_item_reward");
    frames(3);
    std::erase(bus.entries, "button(1)");
    EXPECT_EQ(bus.entries, (Entries{"rewarded(1)", "rewarded(0)"}));
}

// The caller passes neither position nor placement, so both values checked here are the wrapper's
// own choice.
TEST_F(AdsFixture, TheBannerGoesToTheBottomUnderItsPlacement) {
    AdsManager& ads = wrapper("rewarded=ready");
    ads.ShowBanner();
    frames(2);
    EXPECT_TRUE(sdk().bannerVisible());
    EXPECT_EQ(sdk().bannerPosition(), BannerPosition::Bottom);
    EXPECT_EQ(sdk().bannerPlacement(), "Banner_bottom");
    ads.DestroyBanner();
    frames(1);
    EXPECT_FALSE(sdk().bannerVisible());
}

}  // namespace
}  // namespace sl::game::test
