// The base of the controls a player presses (buttons, toggles, sliders, scroll
// bars): the interactable switch, combined with the canvas groups above, and
// the tint its target graphic shows for the control's state.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"

namespace sl {

enum class SelectableTransition { None, ColorTint };
std::span<const std::string_view> enumNames(SelectableTransition);

/// Tints per state, multiplied by `colorMultiplier`.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    static void describe(RecordBuilder<ColorBlock>& b);
};

class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    /// The graphic tinted by the state; none: the first graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Live, interactable, and every canvas group above allows interaction.
    bool isInteractable() const;
    /// Held down by a pointer that went down on it while interactable.
    bool isPressed() const { return pressed_; }

    /// The tint for the current state (white without a colour transition).
    Color currentTint() const;
    /// Lays the current tint on the target graphic (the interface system calls
    /// this before drawing).
    void applyTint();

    bool handlesPress() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void onEnable() override;
    void onDisable() override;

    template <class T>
    static void describeSelectable(TypeBuilder<T>& t) {
        t.field("interactable", &Selectable::interactable)
            .field("transition", &Selectable::transition)
            .field("targetGraphic", &Selectable::targetGraphic)
            .field("colors", &Selectable::colors);
    }

private:
    Graphic* tintTarget() const;
    bool pressed_ = false;
};

}  // namespace sl
