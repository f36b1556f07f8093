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
// Both ends can be drawn: range() leaves out its upper end, so the call in VideoBonuseRewarded
// passes kMaxReward + 1.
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
    // The count stops with the screen (also when only this component goes);
    // the reward was earned all the same.
    stopAllRoutines();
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
    // Set before the video is asked for, so that even an answer given during the call finds the
    // request open.
    IsWatched = true;
    if (AdsManager* ads = AdsManager::_instance.get())
        ads->ShowRewardVideo(std::string(placements::kMainscreenFreeCoin));
}

void FreeCoin::VideoBonuseRewarded(bool b) {
    // Each answer uses up the request, whether it pays or not; one click can pay one reward at
    // most.
    const bool asked = IsWatched;
    IsWatched = false;
    if (b && asked)
        PayReward(world().random().range(kMinReward, kMaxReward + 1));
}

void FreeCoin::PayReward(std::int32_t coins) {
    reward_ = coins;
    ValueWin = CoinCount::addSaturated(ValueWin, coins);
    owed_ = CoinCount::addSaturated(owed_, CoinCount::payout(coins, 20));
    setActiveIfAlive(TimeLine, true);
    // Each reward counts its own draw, so one arriving while another counts
    // pays both, once each.
    startRoutine(Count(coins));
}

Routine FreeCoin::Count(std::int32_t coins) {
    co_await WaitRealSeconds{1.5f};
    CoinCount count(coins, 20);
    while (true) {
        co_await WaitRealSeconds{0.04f};
        if (count.finished())
            break;
        const std::int32_t left = count.remaining();
        const std::int32_t step = count.take();
        ValueWin = std::max(CoinCount::addSaturated(ValueWin, -std::min(step, left)), 0);
        owed_ = std::max(CoinCount::addSaturated(owed_, -step), 0);
        credit(step);
        setActiveIfAlive(TimeLine, false);
        if (count.outOfSteps())
            break;
    }
    // A count out of steps leaves the rest of its draw.
    ValueWin = std::max(CoinCount::addSaturated(ValueWin, -count.remaining()), 0);
}

void FreeCoin::credit(std::int32_t coins) {
    if (Singleton* profile = Singleton::_instance.get()) {
        profile->addCoins(coins);
        AllCoins = profile->coins;
        showText(CoinsText, std::to_string(AllCoins));
    } else {
        AllCoins = CoinCount::addSaturated(AllCoins, coins);
        showText(CoinsText, std::to_string(AllCoins));
    }
}

}  // namespace sl::game
