// The interstitial button.
#include "game/ads/no_ads_button.h"

#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"

namespace sl::game {

// Forwards a button press to the advertising wrapper under the default interstitial placement;
// without a wrapper nothing happens.
void NoAdsButton::ShowInter() {
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowIntertiate(std::string(placements::kDefaultInterstitial));
}

}  // namespace sl::game
