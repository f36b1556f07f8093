// Values that travel between the advert simulator and its listeners: ad
// kinds, banner sizes, errors, placements and impression records.
#pragma once

#include <string>

namespace sl {

enum class AdKind { Rewarded, Interstitial };
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

/// Error codes of the simulated SDK.
namespace ad_error {
inline constexpr int kNotInitialised = 1;
inline constexpr int kNoFill = 2;
inline constexpr int kNoNetwork = 3;
inline constexpr int kAlreadyShowing = 4;
inline constexpr int kNotReady = 5;
inline constexpr int kPlaybackFailed = 6;
}  // namespace ad_error

struct AdError {
    int code = 0;
    std::string description;
};

/// A placement as the SDK reports it with a reward.
struct AdPlacement {
    std::string name;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

/// What the SDK reports for each advert shown.
struct ImpressionData {
    std::string adUnit;  // "rewarded_video" or "interstitial"
    std::string placement;
    std::string adNetwork = "simulated";
    std::string country = "ZZ";
    double revenue = 0;

    /// A one-line summary.
    std::string toString() const;
    /// Every field as a JSON object.
    std::string allData() const;
};

}  // namespace sl
