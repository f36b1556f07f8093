// The free-coins button of the start screen: a rewarded video pays 50 to 250
// coins, counted into the balance in 20 steps.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace sl::game {

/// Each step is added to the profile's coins as they are at that moment and
/// saved, so coins earned elsewhere during the count are kept. A count cut
/// short by the screen going (play pressed, scene left) pays the rest at once.
class FreeCoin : public Component {
public:
    /// Coin animation shown while the reward starts.
    Ref<Object> TimeLine;
    Ref<Text> CoinsText;
    /// The free-coins button: clickable exactly when a video is ready.
    Ref<Button> _watchButton;

    void OnClick();
    void ShowVideo();
    void VideoBonuseRewarded(bool b);
    /// Counts a reward of `coins` in: 1.5 s, then steps of coins / 20 every
    /// 0.04 s (real time), so a reward that is not a multiple of its step pays
    /// the next multiple above it.
    void PayReward(std::int32_t coins);

    bool videoRequested() const { return IsWatched; }
    std::int32_t lastReward() const { return reward_; }

    static void describe(TypeBuilder<FreeCoin>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    /// One reward's count: 1.5 s, then its steps.
    Routine Count(std::int32_t coins);
    /// Adds `coins` to the profile's balance and saves it.
    void credit(std::int32_t coins);

    std::int32_t AllCoins = 0;
    /// Coins of the rewards under way still to count.
    std::int32_t ValueWin = 0;
    bool IsWatched = false;
    std::int32_t reward_ = 0;
    /// What the counts under way still have to pay.
    std::int32_t owed_ = 0;
};

}  // namespace sl::game
