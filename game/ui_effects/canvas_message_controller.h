// The first-kill tutorial: at the player's first lock on an enemy the game
// freezes under a message until the player taps, or presses the kill key or
// button (Space, the controller's A) or Enter.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace sl {
class InputSystem;
}

namespace sl::game {

/// Placed with the first level only. The lock is heard on the `canKill` event
/// (a target, raised as the player locks on with auto-focus); with auto-focus
/// off no lock happens and the tutorial never shows. Shown once per component.
class CanvasMessageController : public Component {
public:
    Ref<Object> MessagePanel;
    /// Praise shown once the message is dismissed.
    Ref<Object> GreatJob;
    /// The message's text, set while it shows to the words for the input the
    /// player last used; left alone when unset.
    Ref<Text> MessageText;
    std::string pointerWords = "Enemy in reach!\nTap to strike";
    std::string keyboardWords = "Enemy in reach!\nPress Space to strike";
    std::string gamepadWords = "Enemy in reach!\nPress A to strike";

    /// What the player last pressed or moved: the primary pointer (also when
    /// nothing was pressed yet), a key, or the controller.
    enum class Device { pointer, keyboard, gamepad };
    static Device deviceInUse(const InputSystem& input);

    void OnCanKill(Transform* target, float reach);
    bool done() const { return isFirstKill; }

    static void describe(TypeBuilder<CanvasMessageController>& t);

protected:
    void onCreate() override { locked_ = false; }
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void showWords(const InputSystem& input);

    bool isFirstKill = false;
    /// The player locked a target since the component was last enabled.
    bool locked_ = false;
};

}  // namespace sl::game
