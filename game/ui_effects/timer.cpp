// The bonus countdown.
#include "game/ui_effects/timer.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"

namespace sl::game {

// Hides the countdown's graphics until the game starts, then takes whole seconds of game time off
// the clock. `onEnable` joins the start event and hides, `GameStart` shows again, and `onUpdate`
// counts until `isFinished`. `started_` gates both the hiding and the counting.
void Timer::describe(TypeBuilder<Timer>& t) {
    t.field("timeText", &Timer::timeText)
        .field("time", &Timer::time)
        .field("increment", &Timer::increment)
        .field("LevelCanvas", &Timer::LevelCanvas);
}

void Timer::onEnable() {
    setActiveIfAlive(LevelCanvas, false);
    EventController::gameStart.join(*this, &Timer::GameStart);
    if (!started_)
        showCountdown(false);
}

void Timer::onDisable() {
    EventController::gameStart.leave(*this, &Timer::GameStart);
    showCountdown(true);
}

void Timer::GameStart(bool started) {
    // A later call with false does not take the start back.
    started_ = started_ || started;
    if (started_)
        showCountdown(true);
}

void Timer::showCountdown(bool shown) {
    if (shown) {
        for (const Ref<Graphic>& g : hidden_) {
            if (Graphic* graphic = g.get())
                graphic->setEnabled(true);
        }
        hidden_.clear();
        return;
    }
    for (Graphic* g : object().getComponentsInChildren<Graphic>(true)) {
        // Graphics already off are not noted in `hidden_`, so they stay off when the others
        // return.
        if (g->enabled()) {
            g->setEnabled(false);
            hidden_.emplace_back(g);
        }
    }
}

void Timer::onUpdate() {
    if (isFinished || !started_)
        return;
    increment += world().time().deltaTime;
    if (increment >= 1) {
        time -= static_cast<std::int32_t>(increment);
        increment = 0;
        showText(timeText, std::to_string(time));
    }
    if (time <= 0) {
        // A long frame can overshoot: with 1 left and 2.5 s gathered, `time` drops to -1 and is
        // brought back to 0 here.
        time = 0;
        showText(timeText, "0");
        isFinished = true;
        EventController::levelBonuseFinished.raise();
    }
}

}  // namespace sl::game
