// Toggle state, groups and clicks.
#include "engine/ui/toggle.h"

#include "engine/core/component_registry.h"

namespace sl {

// Flips a toggle's state, shows it on the check graphic and keeps its group exclusive. Clicks and
// setters meet in set, which may refuse a switch-off, then stores the state, has the group switch
// the others off and runs its own listeners last. group_ is the chosen group, while joined_ is the
// one whose list holds this toggle.
void Toggle::set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    ToggleGroup* g = group_.get();
    bool inGroup = g && g->isLive() && isLive();
    if (inGroup && !on && !g->allowSwitchOff) {
        // Refused: this is the one that is on, and the group must keep one on.
        bool othersOn = false;
        for (Toggle* t : g->toggles())
            othersOn = othersOn || (t != this && t->isOn());
        if (!othersOn)
            return;
    }
    // Stored before the group is told: when B replaces A, A's own set(false) looks for another
    // toggle that is on, and must find B or it would refuse.
    isOn_ = on;
    showState();
    if (inGroup && on)
        g->notifyToggleOn(*this, notify);
    if (notify)
        onValueChanged.invoke(isOn_);
}

void Toggle::showState() {
    if (Graphic* check = graphic.get())
        check->setFade(isOn_ ? 1.0f : 0.0f);
}

void Toggle::setGroup(ToggleGroup* g) {
    if (joined_)
        joined_->leave(*this);
    joined_.reset();
    group_ = g;
    // A toggle that is not live only remembers the group; onEnable joins it later.
    if (g && isLive()) {
        g->join(*this);
        joined_ = g;
        if (isOn_)
            g->notifyToggleOn(*this, true);
    }
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (!isInteractable())
        return;
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = group_.get()) {
        g->join(*this);
        joined_ = g;
    }
    showState();
}

void Toggle::onDisable() {
    // group_ is kept, so enabling again rejoins the same group.
    if (joined_)
        joined_->leave(*this);
    joined_.reset();
    Selectable::onDisable();
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    describeSelectable(t);
    t.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group_)
        .field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace sl
