// The loss panel's cause.
#include "game/screens/loss_cause.h"

#include "engine/core/world.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"

namespace sl::game {

// Turns three loss events into the panel's title and subtitle. While enabled, each handler passes
// its event with the current frame number to the shared `reading_`, and the texts are rewritten
// only when that call returns true.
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
    // `seen` leaves the switch to share this return, which also covers a value outside the
    // enumerators.
    return {"SPOTTED!", "An enemy saw you"};
}

void LossCause::onEnable() {
    // Clears the previous reading before joining, so a loss heard before a disable does not carry
    // over.
    reading_.reset();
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
    if (reading_.hearLoss(world().time().frameCount))
        show();
}

void LossCause::Laser() {
    if (reading_.hearHazard(LossKind::laser, world().time().frameCount))
        show();
}

void LossCause::Spike() {
    if (reading_.hearHazard(LossKind::spikes, world().time().frameCount))
        show();
}

void LossCause::show() {
    // The wording follows the cause held by `reading_`, not the event whose handler called.
    const Wording w = wordingFor(reading_.cause());
    showText(Title, std::string(w.title));
    showText(Subtitle, std::string(w.subtitle));
}

}  // namespace sl::game
