// The kill button tells a player when an enemy is in reach: full colour and a
// pulsing ring while the targeting holds one, muted otherwise. It only reads
// the targeting; who may be taken stays the player's rule.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"

namespace sl::game {

class PlayerEvents;

/// On the kill button.
class KillReachDisplay : public Component {
public:
    Ref<PlayerEvents> playerEvents;
    /// The button's picture, coloured by reach.
    Ref<Image> face;
    /// Shown, pulsing, while an enemy is in reach.
    Ref<Object> ring;
    Color readyColor = Color(0.753f, 0.224f, 0.169f, 1);
    Color idleColor = Color(0.45f, 0.32f, 0.32f, 0.8f);
    /// How far the ring's scale swings either side of 1.
    float pulse = 0.08f;
    /// Pulses a second (real time, so it also beats while the game is paused
    /// under the first-kill message).
    float pulseRate = 2.0f;

    /// An enemy is locked: in reach and in sight of the equipped weapon.
    bool inReach() const;

    static void describe(TypeBuilder<KillReachDisplay>& t);

protected:
    void onUpdate() override;
    void onDisable() override;
};

}  // namespace sl::game
