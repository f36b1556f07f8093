// The loss panel's cause.
#include "game/screens/loss_cause.h"

#include "engine/core/world.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"

namespace sl::game {

void LossCause::describe(TypeBuilder<LossCause>& t) {
    t.field("Title", &LossCause::Title).field("Subtitle", &LossCause::Subtitle);
}

LossCause::Wording LossCause::wordingFor(LossKind kind) {
    switch (kind) {
        case LossKind::laser:
            return {"LASER!", "A laser got you"};
        case LossKind::spikes:
            return {"SPIKES!", "The spikes got you"};
        case LossKind::seen:
            break;
    }
    return {"SPOTTED!", "An enemy saw you"};
}

void LossCause::onEnable() {
    noted_ = false;
    cause_ = LossKind::seen;
    notedFrame_ = -1;
    EventController::gameLoose.join(*this, &LossCause::Seen);
    EventController::deathWithLaser.join(*this, &LossCause::Laser);
    EventController::deathWithSpike.join(*this, &LossCause::Spike);
}

void LossCause::onDisable() {
    EventController::gameLoose.leave(*this, &LossCause::Seen);
    EventController::deathWithLaser.leave(*this, &LossCause::Laser);
    EventController::deathWithSpike.leave(*this, &LossCause::Spike);
}

void LossCause::Seen() {
    note(LossKind::seen);
}

void LossCause::Laser() {
    note(LossKind::laser);
}

void LossCause::Spike() {
    note(LossKind::spikes);
}

void LossCause::note(LossKind kind) {
    const std::int64_t frame = world().time().frameCount;
    // A laser raises the loss from inside its own announcement, which may
    // reach this listener first: within one frame, a hazard outranks "seen".
    const bool replaces =
        noted_ && cause_ == LossKind::seen && kind != LossKind::seen && frame == notedFrame_;
    if (noted_ && !replaces)
        return;
    noted_ = true;
    cause_ = kind;
    notedFrame_ = frame;
    show();
}

void LossCause::show() {
    const Wording w = wordingFor(cause_);
    showText(Title, std::string(w.title));
    showText(Subtitle, std::string(w.subtitle));
}

}  // namespace sl::game
