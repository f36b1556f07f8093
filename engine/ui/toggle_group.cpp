// Toggle group membership and exclusivity.
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/toggle.h"

namespace sl {

// Holds the list of joined toggles, without owning them, and switches the others off when one goes
// on. Toggles add and remove themselves as they are enabled, disabled or regrouped.
bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
    // Iterates over a copy, since listeners run by setIsOn may make toggles join or leave.
    std::vector<Toggle*> now = toggles_;
    for (Toggle* t : now) {
        if (t == &on)
            continue;
        if (notify)
            t->setIsOn(false);
        else
            t->setIsOnWithoutNotify(false);
    }
}

void ToggleGroup::join(Toggle& t) {
    // Joining twice keeps a single entry.
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end())
        toggles_.push_back(&t);
}

void ToggleGroup::leave(Toggle& t) {
    std::erase(toggles_, &t);
}

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& t) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace sl
