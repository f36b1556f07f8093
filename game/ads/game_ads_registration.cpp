// The advertising subsystem's part of the program's start-up registration.
#include "game/ads/game_ads_registration.h"

#include "game/ads/ads_manager.h"
#include "game/ads/no_ads_button.h"
#include "game/ads/test_ads.h"

namespace sl::game {

void registerGameAdsComponents(ComponentRegistry& registry) {
    registry.add<AdsManager>("AdsManager");
    registry.add<TestAds>("TestAds");
    registry.add<NoAdsButton>("NoAdsButton");
}

}  // namespace sl::game
