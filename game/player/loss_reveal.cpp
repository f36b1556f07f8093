// The loss panel's entrance.
#include "game/player/loss_reveal.h"

#include <algorithm>

#include "engine/core/world.h"

namespace sl::game {

void LossReveal::describe(TypeBuilder<LossReveal>& t) {
    t.field("group", &LossReveal::group)
        .field("stageCamera", &LossReveal::stageCamera)
        .field("holdSeconds", &LossReveal::holdSeconds)
        .field("fadeSeconds", &LossReveal::fadeSeconds);
}

void LossReveal::onEnable() {
    setShown(0, false);
    startRoutine(Reveal());
}

void LossReveal::onDisable() {
    stopAllRoutines();
    // Whoever switches the panel on again gets the whole entrance again; in
    // between nothing is left hidden or refusing taps.
    setShown(1, true);
}

void LossReveal::setShown(float alpha, bool done) {
    shown_ = done;
    if (CanvasGroup* g = group.get()) {
        g->setAlpha(alpha);
        g->interactable = done;
    }
    if (VirtualCamera* camera = stageCamera.get())
        camera->setEnabled(done);
}

Routine LossReveal::Reveal() {
    co_await WaitRealSeconds{holdSeconds};
    float elapsed = 0;
    while (elapsed < fadeSeconds) {
        if (CanvasGroup* g = group.get())
            g->setAlpha(std::min(1.0f, elapsed / fadeSeconds));
        co_await NextFrame{};
        elapsed += world().time().unscaledDeltaTime;
    }
    setShown(1, true);
}

}  // namespace sl::game
