// Every advertising placement name the game uses.
#pragma once

#include <string_view>

namespace sl::game::placements {

/// Rewarded videos.
inline constexpr std::string_view kWinX3Coins = "Endlevel_win_x3coin_reward";
// ShowRewardVideo takes a std::string, so a caller has to convert these views explicitly, as in
// std::string(kFailSkipLevel).
inline constexpr std::string_view kFailSkipLevel = "Endlevel_fail_skiplevel_reward";
inline constexpr std::string_view kMainscreenFreeCoin = "Mainscreen_freecoin_reward";
inline constexpr std::string_view kLuckywheelFreeSpin = "Luckywheel_freespin_reward";
inline constexpr std::string_view kShopItem = "Shop_item_reward";
inline constexpr std::string_view kProgressItem = "Progress_item_reward";
inline constexpr std::string_view kStartlevelItemTry = "Startlevel_itemtry_reward";
// The capitals in "Special_Try" differ from the lower-case middle parts above. ShowRewardVideo
// hands the text to the SDK unchanged, so a change of spelling here changes the placement asked
// for.
inline constexpr std::string_view kStartlevelSpecialTry = "Startlevel_Special_Try_reward";
/// Interstitial.
inline constexpr std::string_view kDefaultInterstitial = "DefaultInterstitial";
/// Banner.
inline constexpr std::string_view kBannerBottom = "Banner_bottom";

}  // namespace sl::game::placements
