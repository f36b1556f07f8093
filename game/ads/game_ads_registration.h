// Registration of the advertising subsystem's component types.
#pragma once

#include "engine/core/component_registry.h"

namespace sl::game {

/// Component types of game/ads, under their class names ("AdsManager",
/// "TestAds", "NoAdsButton").
void registerGameAdsComponents(ComponentRegistry& registry);

}  // namespace sl::game
