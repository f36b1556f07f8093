// An on/off switch: a click flips it and runs its onValueChanged calls with the
// new state (authored calls without an argument receive "true" or "false").
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_event.h"

namespace sl {

class Toggle : public Selectable {
public:
    /// Shown (fade 1) while on, hidden (fade 0) while off: the check mark.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state; listeners run when it changes. In a group that does
    /// not allow switching off, the last toggle on cannot be switched off.
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* g);

    void onPointerClick(const PointerEvent& e) override;

    static void describe(TypeBuilder<Toggle>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(bool on, bool notify);
    void showState();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> joined_;
};

}  // namespace sl
