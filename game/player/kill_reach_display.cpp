// The kill button's reach display.
#include "game/player/kill_reach_display.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "game/player/player_events.h"

namespace sl::game {

// Every update asks the player's targeting afresh whether an enemy is held, then colours the
// button and shows or hides the ring to match. No state is kept between frames, so a lost target
// or a win shows on the next update.
void KillReachDisplay::describe(TypeBuilder<KillReachDisplay>& t) {
    t.field("playerEvents", &KillReachDisplay::playerEvents)
        .field("face", &KillReachDisplay::face)
        .field("ring", &KillReachDisplay::ring)
        .field("readyColor", &KillReachDisplay::readyColor)
        .field("idleColor", &KillReachDisplay::idleColor)
        .field("pulse", &KillReachDisplay::pulse)
        .field("pulseRate", &KillReachDisplay::pulseRate);
}

bool KillReachDisplay::inReach() const {
    const PlayerEvents* p = playerEvents.get();
    return p && p->isLive() && p->target && !p->won();
}

void KillReachDisplay::onUpdate() {
    const bool ready = inReach();
    if (Image* f = face.get())
        f->color = ready ? readyColor : idleColor;
    Object* r = ring.get();
    if (!r)
        return;
    // Switches the ring only when its state differs, not every frame.
    if (r->activeSelf() != ready)
        r->setActive(ready);
    if (ready) {
        const double t = world().time().unscaledTime;
        // With pulse 0.08 and rate 2, one beat takes 0.5 s: at t = 0.125 the sine is 1 and the
        // scale 1.08, at t = 0.375 it is 0.92.
        const float s = 1.0f + pulse * static_cast<float>(std::sin(t * pulseRate * 2.0 * kPi));
        r->transform().setLocalScale({s, s, 1});
    }
}

void KillReachDisplay::onDisable() {
    // Updates stop while disabled, so a ring left on would freeze in view.
    if (Object* r = ring.get())
        r->setActive(false);
}

}  // namespace sl::game
