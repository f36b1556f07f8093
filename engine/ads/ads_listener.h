// The callbacks of the advert simulator. A listener overrides those it needs;
// every callback arrives on the main thread during a frame (the AdsService's
// pump), never inside the call that caused it.
#pragma once

#include "engine/ads/ads_types.h"

namespace sl {

class AdsListener {
public:
    virtual ~AdsListener() = default;

    // Rewarded video.
    virtual void onRewardedVideoAvailabilityChanged(bool /*available*/) {}
    virtual void onRewardedVideoOpened() {}
    virtual void onRewardedVideoClosed() {}
    virtual void onRewardedVideoStarted() {}
    virtual void onRewardedVideoEnded() {}
    virtual void onRewardedVideoRewarded(const AdPlacement& /*placement*/) {}
    virtual void onRewardedVideoShowFailed(const AdError& /*error*/) {}
    virtual void onRewardedVideoClicked(const AdPlacement& /*placement*/) {}

    // Interstitial.
    virtual void onInterstitialReady() {}
    virtual void onInterstitialLoadFailed(const AdError& /*error*/) {}
    virtual void onInterstitialOpened() {}
    virtual void onInterstitialClosed() {}
    virtual void onInterstitialShowSucceeded() {}
    virtual void onInterstitialShowFailed(const AdError& /*error*/) {}
    virtual void onInterstitialClicked() {}

    // Banner.
    virtual void onBannerLoaded() {}
    virtual void onBannerLoadFailed(const AdError& /*error*/) {}
    virtual void onBannerClicked() {}
    virtual void onBannerScreenPresented() {}
    virtual void onBannerScreenDismissed() {}
    virtual void onBannerLeftApplication() {}

    // Every advert shown.
    virtual void onImpressionSuccess(const ImpressionData& /*data*/) {}
};

}  // namespace sl
