// Free coins for a video.
#include "game/rewards/free_coin.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/placements.h"
#include "game/common/coin_count.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"

namespace sl::game {

namespace {
constexpr std::int32_t kMinReward = 50;
constexpr std::int32_t kMaxReward = 250;
}  // namespace

void FreeCoin::describe(TypeBuilder<FreeCoin>& t) {
    t.field("TimeLine", &FreeCoin::TimeLine)
        .field("CoinsText", &FreeCoin::CoinsText)
        .field("_watchButton", &FreeCoin::_watchButton)
        .handler("OnClick", &FreeCoin::OnClick)
        .handler("ShowVideo", &FreeCoin::ShowVideo);
}

void FreeCoin::onEnable() {
    EventController::videoRewarded.join(*this, &FreeCoin::VideoBonuseRewarded);
}

void FreeCoin::onDisable() {
    EventController::videoRewarded.leave(*this, &FreeCoin::VideoBonuseRewarded);
    // Unheard answers end the request: a later video of another screen must
    // not pay these coins.
    IsWatched = false;
    // The count stops with the screen; the reward was earned all the same.
    if (owed_ > 0) {
        credit(owed_);
        owed_ = 0;
    }
    ValueWin = 0;
}

void FreeCoin::onUpdate() {
    if (Button* button = _watchButton.get()) {
        AdsManager* ads = AdsManager::_instance.get();
        button->interactable = ads && ads->VerifRewarded();
    }
}

void FreeCoin::OnClick() {
    if (Singleton* profile = Singleton::_instance.get())
        AllCoins = profile->coins;
    ShowVideo();
}

void FreeCoin::ShowVideo() {
    IsWatched = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kMainscreenFreeCoin));
}

void FreeCoin::VideoBonuseRewarded(bool b) {
    const bool asked = IsWatched;
    IsWatched = false;
    if (b && asked)
        PayReward(world().random().range(kMinReward, kMaxReward + 1));
}

void FreeCoin::PayReward(std::int32_t coins) {
    reward_ = coins;
    ValueWin = coins;
    // What the count will pay: whole steps, the last one past the reward.
    CoinCount whole(coins, 20);
    while (!whole.finished()) {
        owed_ = CoinCount::addSaturated(owed_, whole.take());
        if (whole.outOfSteps())
            break;
    }
    setActiveIfAlive(TimeLine, true);
    startRoutine(Count());
}

Routine FreeCoin::Count() {
    co_await WaitRealSeconds{1.5f};
    CoinCount count(ValueWin, 20);
    while (true) {
        co_await WaitRealSeconds{0.04f};
        if (count.finished()) {
            ValueWin = 0;
            co_return;
        }
        const std::int32_t step = count.take();
        ValueWin = count.remaining();
        owed_ = std::max(CoinCount::addSaturated(owed_, -step), 0);
        credit(step);
        setActiveIfAlive(TimeLine, false);
        if (count.outOfSteps())
            co_return;
    }
}

void FreeCoin::credit(std::int32_t coins) {
    if (Singleton* profile = Singleton::_instance.get()) {
        profile->coins = CoinCount::addSaturated(profile->coins, coins);
        AllCoins = profile->coins;
        showText(CoinsText, std::to_string(AllCoins));
        profile->save();
    } else {
        AllCoins = CoinCount::addSaturated(AllCoins, coins);
        showText(CoinsText, std::to_string(AllCoins));
    }
}

}  // namespace sl::game
