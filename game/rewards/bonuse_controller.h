// The coin bonus counter of the win panel: three times a base amount counted
// into the balance in 50 steps, paid once at the end.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl::game {

class GameControl;

/// The count is paid into the profile's coins as they are when it ends, so
/// coins earned meanwhile are kept. A bonus under 50 coins has step 0 and runs
/// out its 1000 steps without paying.
class BonuseController : public Component {
public:
    Ref<Text> CoinsText;
    /// The special item progress screen, activated instead of the next level
    /// while one is pending.
    Ref<Object> specialItemProgress;
    Ref<GameControl> gameControl;

    /// Starts a count of 3 × c coins.
    void InitCoins(std::int32_t c);
    /// The special item screen when one is pending, otherwise the next level.
    void OpenOrchangeScene();

    std::int32_t displayedCoins() const { return coinsDefault; }
    std::int32_t coinsToCount() const { return coinsWin; }

    static void describe(TypeBuilder<BonuseController>& t);

private:
    Routine Count();

    std::int32_t coinsDefault = 0;
    std::int32_t coinsWin = 0;
};

}  // namespace sl::game
