// The advertising SDK as a simulated outside service. Its calls are shaped like
// a mobile ads SDK's; its answers are callbacks to the registered listeners,
// queued and delivered on the main thread by the service's pump in the frame's
// present phase, never inside the call that asked for them: a call made in
// frame N is answered in frame N + 1 at the earliest.
//
// A shown advert opens in the frame after the show, plays for the behaviour's
// `duration` of real time, then follows its outcome:
//   reward: ended, then rewarded and closed in the behaviour's order;
//   close:  closed only (the viewer left early, no reward);
//   fail:   show failed instead of opening.
// In a window (auto-close off) the viewer ends it instead: the countdown's end
// earns the reward and sends "ended", close() closes, and closing before the
// countdown ends gives no reward.
//
// With rewarded=mix videos become available after a short load (and reload
// after each show); loads now and then fail and are retried. With
// interstitial=mix a load takes a moment and sometimes fails. Times are real
// (unscaled) seconds, so adverts work while the game is paused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_behaviour.h"
#include "engine/ads/ads_listener.h"
#include "engine/core/world_system.h"

namespace sl {

class World;

class AdsService : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Ads; }
    explicit AdsService(World& world, AdsBehaviour behaviour = {});

    // --- Behaviour ---
    const AdsBehaviour& behaviour() const { return behaviour_; }
    void setBehaviour(const AdsBehaviour& behaviour);
    /// Applies settings text (the `ads SETTINGS` command); false with a
    /// message and no change when it is bad.
    [[nodiscard]] bool applySettings(std::string_view settings, std::string* error = nullptr);

    // --- Listeners ---
    /// Listeners hear every callback, in the order they were added. One
    /// removed during a delivery hears nothing more; one added hears the next.
    void addListener(AdsListener& listener);
    void removeListener(AdsListener& listener);

    // --- Set-up ---
    /// Starts the SDK; an empty key is refused (logged) and nothing loads.
    void init(std::string_view appKey);
    bool initialised() const { return initialised_; }
    /// Writes the integration report to the debug log.
    void validateIntegration();
    /// When tracked, losing the network makes rewarded videos unavailable at once.
    void shouldTrackNetworkState(bool track) { trackNetwork_ = track; }
    /// The simulated device's network; loads and shows fail while it is down.
    void setNetworkAvailable(bool online);
    bool networkAvailable() const { return online_; }

    // --- Rewarded video ---
    bool isRewardedVideoAvailable() const;
    /// Shows a video under `placement`; an unavailable video, or one asked for
    /// while an advert shows, answers with show failed.
    void showRewardedVideo(std::string_view placement);

    // --- Interstitial ---
    bool isInterstitialReady() const;
    /// Loads one interstitial; answered by ready or load failed. Ignored while
    /// one is loaded or loading.
    void loadInterstitial();
    /// Shows the loaded interstitial (which is used up); without one, or while
    /// an advert shows, answers with show failed.
    void showInterstitial(std::string_view placement);

    // --- Banner ---
    /// Loads (and, once loaded, shows) a banner; answered by loaded or load failed.
    void loadBanner(BannerSize size, BannerPosition position, std::string_view placement);
    void displayBanner();
    void hideBanner();
    void destroyBanner();
    /// Whether a banner is on screen, and where.
    bool bannerVisible() const { return bannerLoaded_ && bannerDisplayed_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    BannerSize bannerSize() const { return bannerSize_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }

    // --- The advert on screen (what a window draws) ---
    /// True from the frame an advert opens until it closes.
    bool isShowing() const;
    AdKind showingKind() const;
    const std::string& showingPlacement() const;
    /// Real seconds left on the countdown; 0 when none shows.
    float remainingSeconds() const;
    /// True once the countdown of a rewarded video has run out.
    bool rewardEarned() const;
    /// The viewer closes the advert (answered in the next frame).
    void close();
    /// The viewer taps the advert or the banner.
    void clickAd();
    void clickBanner(bool leavesApplication = false);
    /// Headless runs close adverts themselves when the countdown ends (the
    /// default); a window turns this off and lets the viewer close them.
    void setAutoClose(bool autoClose) { autoClose_ = autoClose; }
    bool autoClose() const { return autoClose_; }

    /// Delivers the callbacks that are due and runs the countdown.
    void present() override;

private:
    using Outcome = AdsBehaviour::Outcome;
    struct Item {
        int64_t frame;
        double time;
        uint64_t seq;
        std::function<void()> run;
    };
    struct Show {
        AdKind kind;
        std::string placement;
        bool opened = false;
        int64_t openedFrame = 0;
        float remaining = 0;
        bool earned = false;
        bool closing = false;
        Outcome outcome = Outcome::Reward;
    };

    /// Queues `run` for the first pump of the next frame at least `delay` seconds from now.
    void post(std::function<void()> run, double delay = 0);
    template <class F>
    void notify(F f);

    bool mix(AdsBehaviour::Availability a) const { return a == AdsBehaviour::Availability::Mix; }
    void setRewardedAvailable(bool available);
    void scheduleRewardedLoad(float minDelay, float maxDelay);
    void rewardedModeChanged();
    void interstitialModeChanged();
    void finishInterstitialLoad(uint64_t generation);
    void rearmInterstitial();
    void openShow();
    void countdownEnded();
    void finishShow(bool rewarded);
    Outcome resolveOutcome();
    void postShowFailed(AdKind kind, int code, std::string description);

    World& world_;
    AdsBehaviour behaviour_;
    std::vector<AdsListener*> listeners_;
    int notifying_ = 0;
    std::vector<Item> queue_;
    uint64_t seq_ = 0;

    bool initialised_ = false;
    bool trackNetwork_ = false;
    bool online_ = true;
    bool autoClose_ = true;

    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    uint64_t rewardedGen_ = 0;

    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    uint64_t interstitialGen_ = 0;

    bool bannerLoaded_ = false;
    bool bannerDisplayed_ = false;
    uint64_t bannerGen_ = 0;
    BannerSize bannerSize_ = BannerSize::Banner;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    std::string bannerPlacement_;

    std::optional<Show> show_;
    uint64_t showGen_ = 0;
};

/// The world's advert simulator, added on first call with the default behaviour.
AdsService& ensureAdsService(World& world);

}  // namespace sl
