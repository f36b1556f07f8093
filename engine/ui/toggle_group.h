// Toggles that act as one choice: switching one on switches the others off;
// unless switching off is allowed, the one that is on stays on when pressed.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace sl {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// Toggles of this group, live ones only, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool anyTogglesOn() const;
    /// Switches every member but `on` off (calling their listeners when `notify`).
    void notifyToggleOn(Toggle& on, bool notify);

    // Toggles join when live and leave when not.
    void join(Toggle& t);
    void leave(Toggle& t);

    static void describe(TypeBuilder<ToggleGroup>& t);

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace sl
