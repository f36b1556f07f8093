// The back key (Escape, the controller's Start) on a screen with its own way
// out: it presses that screen's close button, so the key never quits the game
// from a screen a player means to leave.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/common/seams.h"

namespace sl::game {

/// On the screen's root; takes the back key while enabled (the shops: the
/// level's game controller, and with it the pause menu's opener, is off while
/// the skin menu is up, and the skin scene has none). The key presses the
/// first of `buttons` that is shown and can be pressed (a panel's own Close
/// before the screen's Back). On disable it lets go of the key only if it
/// still holds it: the screen that comes back may have taken it first.
class CloseOnBack : public Component, public BackClosable {
public:
    /// The ways out, innermost first.
    std::vector<Ref<Button>> buttons;

    bool closeOnBack() override;

    static void describe(TypeBuilder<CloseOnBack>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// The handler as the input system holds it, so that it can tell its own.
    struct Handler {
        CloseOnBack* owner;
        bool operator()() const { return owner->closeOnBack(); }
    };
};

}  // namespace sl::game
