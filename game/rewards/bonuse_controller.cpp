// The win bonus counter.
#include "game/rewards/bonuse_controller.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/common/coin_count.h"
#include "game/common/object_helpers.h"
#include "game/common/shared_flags.h"
#include "game/level/game_control.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Counts a win bonus into the coin text and credits the profile when the count finishes. InitCoins
// sets the amount and the starting balance, then starts Count, which moves coins from `coinsWin`
// to `coinsDefault` one physics step at a time. Until the payment, only these two fields and the
// text change, not the profile.
void BonuseController::describe(TypeBuilder<BonuseController>& t) {
    t.field("CoinsText", &BonuseController::CoinsText)
        .field("specialItemProgress", &BonuseController::specialItemProgress)
        .field("gameControl", &BonuseController::gameControl)
        .handler("InitCoins", &BonuseController::InitCoins)
        .handler("OpenOrchangeScene", &BonuseController::OpenOrchangeScene);
}

void BonuseController::InitCoins(std::int32_t c) {
    // Multiplied in 64 bits, then clamped: c = 20 gives 60, while c = 1,000,000,000 gives
    // 2,147,483,647 instead of wrapping.
    coinsWin = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{3} * c, INT32_MIN, INT32_MAX));
    Singleton* profile = Singleton::_instance.get();
    coinsDefault = profile ? profile->coins : 0;
    showText(CoinsText, std::to_string(coinsDefault));
    startRoutine(Count());
}

Routine BonuseController::Count() {
    co_await WaitSeconds{1.5f};
    const std::int32_t start = coinsDefault;
    CoinCount count(coinsWin, 50);
    while (true) {
        co_await WaitPhysicsStep{};
        if (count.finished()) {
            coinsWin = 0;
            // Pays the difference counted, not the displayed total: a display that went from 100
            // to 160 adds 60 to whatever the balance is now.
            if (Singleton* profile = Singleton::_instance.get())
                profile->addCoins(std::int64_t{coinsDefault} - start);
            co_return;
        }
        coinsDefault = CoinCount::addSaturated(coinsDefault, count.take());
        coinsWin = count.remaining();
        showText(CoinsText, std::to_string(coinsDefault));
        if (count.outOfSteps())
            co_return;
    }
}

void BonuseController::OpenOrchangeScene() {
    if (SharedFlags::Topen) {
        setActiveIfAlive(specialItemProgress, true);
        return;
    }
    if (GameControl* control = gameControl.get())
        control->LoadScene();
}

}  // namespace sl::game
