// The bonus level's countdown: whole seconds off the clock as game time
// passes; at 0 it ends the level through `levelBonuseFinished`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace sl::game {

/// Counts only once the game has started (the play button), so the start
/// screen does not eat the bonus time. Time gathers in `increment`; at 1 s or
/// more its whole part comes off `time` and the fraction is dropped. Runs once.
/// Until the start its own pictures and texts are not drawn: the level's
/// start screen is up, and the countdown would show through under its title.
class Timer : public Component {
public:
    Ref<Text> timeText;
    /// Seconds left; the editor value is the start.
    std::int32_t time = 30;
    float increment = 0;
    /// The level's regular interface, hidden during the countdown.
    Ref<Object> LevelCanvas;

    void GameStart(bool started);
    bool finished() const { return isFinished; }

    static void describe(TypeBuilder<Timer>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    /// Hides the pictures and texts on the countdown's object and below it,
    /// or shows again the ones it hid.
    void showCountdown(bool shown);

    bool isFinished = false;
    bool started_ = false;
    std::vector<Ref<Graphic>> hidden_;
};

}  // namespace sl::game
