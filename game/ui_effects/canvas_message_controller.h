// The first-kill tutorial: at the player's first lock on an enemy the game
// freezes under a message until the player taps.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl::game {

/// Placed with the first level only. The lock is heard on the `canKill` event
/// (a target, raised as the player locks on with auto-focus); with auto-focus
/// off no lock happens and the tutorial never shows. Shown once per component.
class CanvasMessageController : public Component {
public:
    Ref<Object> MessagePanel;
    /// Praise shown once the message is dismissed.
    Ref<Object> GreatJob;

    void OnCanKill(Transform* target, float reach);
    bool done() const { return isFirstKill; }

    static void describe(TypeBuilder<CanvasMessageController>& t);

protected:
    void onCreate() override { locked_ = false; }
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    bool isFirstKill = false;
    /// The player locked a target since the component was last enabled.
    bool locked_ = false;
};

}  // namespace sl::game
