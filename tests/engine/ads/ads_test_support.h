// A world with the advert simulator and a listener that writes down every
// callback with the frame it came in.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace sl::test {

// Turns every advert callback into one line of text, so a test can compare a whole run of
// callbacks with a list of strings. Each override builds a short name, and add stamps it with the
// world's frame count and appends it to entries in call order. The fixture registers the log with
// the world's advert service on construction. A test then calls start, steps frames and reads
// entries, or names when the frame does not matter.
class AdsLog : public AdsListener {
public:
    explicit AdsLog(World& w) : world_(w) {}
    std::vector<std::string> entries;
    /// The entries without their frames.
    std::vector<std::string> names() const {
        // Cuts each entry at its first '@', so "opened@3" gives "opened".
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.substr(0, e.find('@')));
        return out;
    }
    // The frame count belongs to the world, so entries added later carry on from the current
    // frame.
    void clear() { entries.clear(); }

    void onRewardedVideoAvailabilityChanged(bool a) override {
        add(a ? "available(true)" : "available(false)");
    }
    void onRewardedVideoOpened() override { add("opened"); }
    void onRewardedVideoClosed() override { add("closed"); }
    void onRewardedVideoStarted() override { add("started"); }
    void onRewardedVideoEnded() override { add("ended"); }
    void onRewardedVideoRewarded(const AdPlacement& p) override { add("rewarded(" + p.name + ")"); }
    void onRewardedVideoShowFailed(const AdError& e) override {
        add("showFailed(" + std::to_string(e.code) + ")");
    }
    void onRewardedVideoClicked(const AdPlacement& p) override { add("clicked(" + p.name + ")"); }
    void onInterstitialReady() override { add("i.ready"); }
    void onInterstitialLoadFailed(const AdError& e) override {
        add("i.loadFailed(" + std::to_string(e.code) + ")");
    }
    void onInterstitialOpened() override { add("i.opened"); }
    void onInterstitialClosed() override { add("i.closed"); }
    void onInterstitialShowSucceeded() override { add("i.shown"); }
    void onInterstitialShowFailed(const AdError& e) override {
        add("i.showFailed(" + std::to_string(e.code) + ")");
    }
    void onInterstitialClicked() override { add("i.clicked"); }
    void onBannerLoaded() override { add("b.loaded"); }
    void onBannerLoadFailed(const AdError& e) override {
        add("b.loadFailed(" + std::to_string(e.code) + ")");
    }
    void onBannerClicked() override { add("b.clicked"); }
    void onBannerScreenPresented() override { add("b.presented"); }
    void onBannerScreenDismissed() override { add("b.dismissed"); }
    void onBannerLeftApplication() override { add("b.left"); }
    void onImpressionSuccess(const ImpressionData& d) override {
        add("impression(" + d.adUnit + ")");
    }

private:
    void add(std::string s) {
        s.append("@").append(std::to_string(world_.time().frameCount));
        entries.push_back(std::move(s));
    }
    World& world_;
};

class AdsFixture : public WorldFixture {
protected:
    // Members are built in the order they are declared: quiet is in place before the service is
    // fetched, and log exists before it is added.
    AdsFixture() : ads(ensureAdsService(world)), log(world) { ads.addListener(log); }

    /// Sets the behaviour, initialises, and lets the first answers arrive.
    void start(const char* settings) {
        std::string error;
        // A failed ASSERT leaves only this function. The calling test goes on, with init not
        // called and no frame run.
        ASSERT_TRUE(ads.applySettings(settings, &error)) << error;
        ads.init("85460dcd1");
        frames(1);
    }

    LogCapture quiet;  // the simulator's own log lines stay out of the test output
    AdsService& ads;
    AdsLog log;
};

}  // namespace sl::test
