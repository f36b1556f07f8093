// Interactable state, press tracking and state tints.
#include "engine/ui/selectable.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Derives a control's state from its own switch, the canvas groups and the press flag, and lays
// the matching tint on a graphic. Enabling registers the control with the interface system and
// tints at once; disabling undoes both. Pointer events only change the press flag, so the new tint
// shows at the next applyTint.
std::span<const std::string_view> enumNames(SelectableTransition) {
    static constexpr std::array<std::string_view, 2> kNames = {"None", "ColorTint"};
    return kNames;
}

void ColorBlock::describe(RecordBuilder<ColorBlock>& b) {
    b.field("normalColor", &ColorBlock::normalColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
}

bool Selectable::isInteractable() const {
    return interactable && isLive() && UiGroupState::of(object()).interactable;
}

Color Selectable::currentTint() const {
    if (transition != SelectableTransition::ColorTint)
        return Color::white();
    // Disabled is tested first because pressed_ can still be true when a held control stops being
    // interactable.
    Color c = !isInteractable() ? colors.disabledColor
              : pressed_        ? colors.pressedColor
                                : colors.normalColor;
    float m = colors.colorMultiplier;
    // Alpha is scaled as well, and nothing is clamped here: a multiplier of 2 turns an alpha of
    // 0.502 into 1.004.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

Graphic* Selectable::tintTarget() const {
    // Once a target has been set, the graphic on this object is no longer a fallback, even if the
    // target resolves to null.
    if (targetGraphic.wasSet())
        return targetGraphic.get();
    return object().getComponent<Graphic>();
}

void Selectable::applyTint() {
    if (Graphic* g = tintTarget())
        g->setStateTint(currentTint());
}

void Selectable::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
}

void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Selectable::onEnable() {
    if (UiSystem* ui = world().system<UiSystem>())
        ui->addSelectable(*this);
    applyTint();
}

void Selectable::onDisable() {
    // Cleared here so that a control disabled while held does not come back pressed.
    pressed_ = false;
    if (UiSystem* ui = world().system<UiSystem>())
        ui->removeSelectable(*this);
    if (Graphic* g = tintTarget())
        g->setStateTint(Color::white());
}

}  // namespace sl
