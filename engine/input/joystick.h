// The on-screen joystick: a floating stick that appears where a finger (or
// the mouse) goes down on its area, whose handle follows the drag up to its
// radius, giving horizontal and vertical axes in [-1, 1] that return to 0 on
// release. The keyboard (WASD, arrows) and a controller's left stick feed the
// same axes while no finger holds it; automation can hold it at a value.
//
// Priority: this joystick's own hold, the input system's hold, a finger,
// the controller, the keyboard. A joystick that is not live reads 0.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_rect.h"

namespace sl {

enum class JoystickAxes { Both, Horizontal, Vertical };
std::span<const std::string_view> enumNames(JoystickAxes);

class Joystick : public Component, public PointerTarget {
public:
    /// The ring, moved under the finger (optional). Its half size is the radius.
    Ref<UiRect> background;
    /// The knob, a child of the ring centred on it (optional).
    Ref<UiRect> handle;
    /// How far the knob travels, as a fraction of the radius.
    float handleRange = 1;
    /// Deflection (fraction of the radius) below which the stick reads 0.
    float deadZone = 0;
    JoystickAxes axisOptions = JoystickAxes::Both;
    /// Radius in canvas units when there is no ring.
    float radius = 75;
    /// The ring is hidden while no finger holds the stick.
    bool hideWhenReleased = true;
    bool keyboard = true;
    bool gamepad = true;

    float horizontal() const { return axes().x; }
    float vertical() const { return axes().y; }
    Vec2 axes() const;
    /// A finger (pointer) holds the stick.
    bool dragging() const { return pointerId_.has_value(); }

    /// Holds the axes at (x, y), each clamped to [-1, 1], until changed or
    /// released (automation).
    void setHeld(float x, float y);
    void releaseHeld() { held_.reset(); }
    bool held() const { return held_.has_value(); }

    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(TypeBuilder<Joystick>& t);

protected:
    void onStart() override;
    void onDisable() override;

private:
    Vec2 applyAxisOptions(Vec2 v) const;
    /// Radius in canvas units, per axis.
    Vec2 radiusInCanvas(const UiSystem& ui) const;
    void release();

    std::optional<int> pointerId_;
    Vec2 centre_;
    Vec2 input_;
    std::optional<Vec2> held_;
};

}  // namespace sl
