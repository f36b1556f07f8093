// A world with the advert simulator and the advertising wrapper on an object,
// initialised with a build settings key, and a recorder of what the wrapper
// raises on the event bus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/runtime/engine_setup.h"
#include "game/ads/ads_manager.h"
#include "game/common/event_controller.h"
#include "game/modules/game_modules.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {

/// What the wrapper raised: "rewarded(1)", "rewarded(0)", "button(1)", ...
struct BusLog {
    std::vector<std::string> entries;
    void videoRewarded(bool b) { entries.push_back(b ? "rewarded(1)" : "rewarded(0)"); }
    void changeButton(bool b) { entries.push_back(b ? "button(1)" : "button(0)"); }
};

/// Counts the interstitials the SDK opened and the loads it answered.
struct InterstitialLog : AdsListener {
    int opened = 0;
    int loadFailed = 0;
    std::vector<std::string> placements;
    void onInterstitialOpened() override { ++opened; }
    void onInterstitialLoadFailed(const AdError&) override { ++loadFailed; }
    void onImpressionSuccess(const ImpressionData& d) override {
        placements.push_back(d.placement);
    }
};

class AdsFixture : public GameFixture {
protected:
    AdsFixture() {
        installGame(world);
        auto settings = std::make_shared<BuildSettings>();
        settings->adsAppKey = "0a1b2c3d4";
        world.assets().add<BuildSettings>(std::string(kBuildSettingsAsset), settings);
        EventController::videoRewarded.join(bus, &BusLog::videoRewarded);
        EventController::chnageButtonRewardRequest.join(bus, &BusLog::changeButton);
    }
    ~AdsFixture() override {
        EventController::videoRewarded.leave(bus, &BusLog::videoRewarded);
        EventController::chnageButtonRewardRequest.leave(bus, &BusLog::changeButton);
    }

    /// The SDK with `behaviour`, and a wrapper started on it (one frame run).
    AdsManager& wrapper(const std::string& behaviour, bool withSettings = true) {
        AdsService& ads = ensureAdsService(world);
        EXPECT_TRUE(ads.applySettings(behaviour));
        ads.addListener(interstitials);
        Object& o = world.createObject("AdsManager");
        o.setActive(false);
        auto& m = o.addComponent<AdsManager>();
        if (withSettings) {
            m.settings.name = std::string(kBuildSettingsAsset);
            m.settings.asset = world.assets().get<BuildSettings>(kBuildSettingsAsset);
        }
        o.setActive(true);
        frames(1);
        return m;
    }
    AdsService& sdk() { return *world.system<AdsService>(); }

    World world{registry};
    BusLog bus;
    InterstitialLog interstitials;
};

}  // namespace sl::game::test
