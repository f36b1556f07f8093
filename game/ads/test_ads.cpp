// The rewarded video test panel.
#include "game/ads/test_ads.h"

#include <charconv>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/ads/ads_manager.h"
#include "game/common/event_controller.h"

namespace sl::game {

// The shown text is the only store of the count: each rewarded answer parses it, adds one and
// writes it back, and answers arrive only between enable and disable.
void TestAds::describe(TypeBuilder<TestAds>& t) {
    t.field("AdsText", &TestAds::AdsText)
        .handler("GetRewarded", &TestAds::GetRewarded)
        .handler("ShowVideo", &TestAds::ShowVideo);
}

void TestAds::onEnable() {
    EventController::videoRewarded.join(*this, &TestAds::GetRewarded);
}

void TestAds::onDisable() {
    EventController::videoRewarded.leave(*this, &TestAds::GetRewarded);
}

void TestAds::GetRewarded(bool Isrewarded) {
    if (!Isrewarded || !AdsText)
        return;
    const std::string& shown = AdsText->text;
    int value = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // Parsing must consume the whole text: "12a" yields 12 but stops early, and empty or
    // overflowing text sets `ec`.
    if (ec != std::errc() || end != shown.data() + shown.size()) {
        logLine("TestAds: '" + shown + "' is not a number; counting from 0");
        // A partial parse such as "12a" has already stored 12, so the value is cleared.
        value = 0;
    }
    AdsText->text = std::to_string(value + 1);
}

void TestAds::ShowVideo(std::string placement) {
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::move(placement));
}

}  // namespace sl::game
