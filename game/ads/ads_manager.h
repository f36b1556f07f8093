// The advertising wrapper: the game's only contact with the advertising SDK.
// It initialises the SDK once, answers whether a rewarded video is ready,
// shows rewarded videos, interstitials and the bottom banner under named
// placements, and turns the SDK's rewarded-video callbacks into the event bus
// event `videoRewarded`. One object that survives scene loads.
#pragma once

#include <string>

#include "engine/ads/ads_listener.h"
#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/build_settings.h"

namespace sl {
class AdsService;
}

namespace sl::game {

/// Screens never hear the SDK: a screen sets its own request flag, asks for a
/// video with ShowRewardVideo under its placement, and acts on
/// `videoRewarded`(true) while its flag is set. Every listener hears every answer.
///
/// The first wrapper becomes `_instance` when created and survives scene loads;
/// a later one destroys itself and, until it is gone, neither listens to the
/// SDK nor initialises it (so no callback is turned into two events).
class AdsManager : public Component, public AdsListener {
public:
    /// The one wrapper; null when there is none.
    static inline Ref<AdsManager> _instance;
    /// The last rewarded-video status line (also written to the debug log).
    std::string AdsState;
    /// Authored on the object; nothing reads it. The key given to the SDK is
    /// the build setting `adsAppKey`.
    std::string key;
    /// The interstitial gate: inverted on every interstitial request, closed
    /// when a rewarded video is shown. Starts at its authored value.
    bool canShowInter = true;
    /// The build settings ("settings"), source of the application key.
    AssetRef<BuildSettings> settings;

    /// Whether the SDK has a rewarded video ready; when it has none, asks it to
    /// load an interstitial.
    bool VerifRewarded();
    /// Shows a rewarded video under `s` and closes the gate, if one is ready;
    /// otherwise nothing happens and no answer will come.
    void ShowRewardVideo(std::string s);
    /// Whether an interstitial is ready.
    bool verifInter();
    /// Shows an interstitial under `s` when one is ready and the gate is open
    /// (then reloads one 5 s later); otherwise logs that none is shown and asks
    /// for a load. Inverts the gate in both cases.
    void ShowIntertiate(std::string s);
    /// Loads a standard banner at the bottom under "Banner_bottom" and displays it.
    void ShowBanner();
    void DestroyBanner();
    /// Loads a scene in the background, waiting a frame at a time until it is
    /// in place. `name` is a build index ("3"), a scene file of the build list
    /// ("scenes/boot.json") or its stem ("boot"); an unknown name is logged.
    void GoToNextScene(std::string name);

    static void describe(TypeBuilder<AdsManager>& t);

    // SDK callbacks.
    void onRewardedVideoAvailabilityChanged(bool available) override;
    void onRewardedVideoOpened() override;
    void onRewardedVideoClosed() override;
    void onRewardedVideoStarted() override;
    void onRewardedVideoEnded() override;
    void onRewardedVideoRewarded(const AdPlacement& placement) override;
    void onRewardedVideoShowFailed(const AdError& error) override;
    void onRewardedVideoClicked(const AdPlacement& placement) override;
    void onInterstitialReady() override;
    void onInterstitialLoadFailed(const AdError& error) override;
    void onInterstitialOpened() override;
    void onInterstitialClosed() override;
    void onInterstitialShowSucceeded() override;
    void onInterstitialShowFailed(const AdError& error) override;
    void onInterstitialClicked() override;
    void onBannerLoaded() override;
    void onBannerLoadFailed(const AdError& error) override;
    void onBannerClicked() override;
    void onBannerScreenPresented() override;
    void onBannerScreenDismissed() override;
    void onBannerLeftApplication() override;
    void onImpressionSuccess(const ImpressionData& data) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    /// Scaled time: wait 5 s, then ask for an interstitial load.
    Routine ReloadInterstitial();
    Routine LoadAsync(int index);
    /// The SDK (added to the world if it has none), or null for a duplicate.
    AdsService* sdk() const;
    /// Writes a rewarded-video status line and keeps it in AdsState.
    void rewardedStatus(const std::string& line);

    AdsService* listeningTo_ = nullptr;
    bool duplicate_ = false;
};

}  // namespace sl::game
