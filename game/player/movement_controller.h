// The two action buttons under the player's thumb: the kill button starts an
// attack (auto-focus off, or as an extra trigger at any time), the teleport
// button, shown while the player stands on a pad, sends him through it. Both
// only raise events. Space or a controller's A press the kill button. Once
// the level is won or lost both leave: the panels' backdrops let the field
// show through, and a button that no longer answers must not show with it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace sl::game {

class PlayerEvents;

/// On the in-level interface.
class MovementController : public Component {
public:
    /// Its press calls `OnClickKillEvent`.
    Ref<Button> KillButton;
    /// Shown and hidden here; its press calls `EnterToTeleport`.
    Ref<Object> TeleportButton;
    /// The player's targeting, asked whether an attack runs.
    Ref<PlayerEvents> playerEvents;

    /// Seconds the kill button stays greyed out after a disc press.
    static constexpr float kDiscCoolDown = 0.1f;

    // Buttons.
    void OnClickKillEvent();
    /// Sends the player through the last pad announced, unless an attack runs.
    void EnterToTeleport();

    // Event handlers.
    void EnableTeleportButton(bool b, Transform* t);
    void GameEnded();

    Transform* pad() const { return Teleport.get(); }

    static void describe(TypeBuilder<MovementController>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    Routine CoolDown();

    /// The pad the player stands on, as last announced.
    Ref<Transform> Teleport;
    /// The level was won or lost: the buttons stay hidden.
    bool ended_ = false;
};

}  // namespace sl::game
