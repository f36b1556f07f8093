// Joystick axes from a finger drag, the keyboard, a controller and automation.
#include "engine/input/joystick.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace sl {

std::span<const std::string_view> enumNames(JoystickAxes) {
    // Static storage matters here: the returned span only points at the array, so a local one
    // would dangle.
    static constexpr std::array<std::string_view, 3> kNames = {"Both", "Horizontal", "Vertical"};
    return kNames;
}

namespace {
// NaN would pass straight through std::clamp, so non-finite values become 0; infinity therefore
// also reads 0, not 1.
float clampedAxis(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

Vec2 Joystick::applyAxisOptions(Vec2 v) const {
    if (axisOptions == JoystickAxes::Horizontal)
        v.y = 0;
    else if (axisOptions == JoystickAxes::Vertical)
        v.x = 0;
    return v;
}

// The first source present wins: this stick's own hold, automation's hold, the finger, then the
// devices. A finger resting inside the dead zone still gives zero and shuts out pad and keyboard.
// The axis options apply to whichever source won.
Vec2 Joystick::axes() const {
    if (!isLive())
        return {};
    const InputSystem* in = world().system<InputSystem>();
    Vec2 v;
    if (held_) {
        v = *held_;
    } else if (in && in->state().heldStick) {
        v = *in->state().heldStick;
    } else if (pointerId_) {
        v = input_;
    } else if (in) {
        Vec2 pad = gamepad ? in->gamepadAxes() : Vec2{};
        // A pad at rest lets the keyboard through; any other pad value replaces it, the two are
        // not added.
        v = !(pad == Vec2{}) ? pad : keyboard ? in->keyboardAxes() : Vec2{};
    }
    return applyAxisOptions(v);
}

void Joystick::setHeld(float x, float y) {
    held_ = Vec2{clampedAxis(x), clampedAxis(y)};
}

// In canvas units, not pixels. Without a ring of positive size it falls back to a positive radius,
// since onDrag divides by the result.
Vec2 Joystick::radiusInCanvas(const UiSystem& ui) const {
    if (UiRect* ring = background.get()) {
        if (auto f = ui.frameOf(ring->object())) {
            Rect2 r = f->canvasRect();
            if (r.width > 0 && r.height > 0)
                return r.size() * 0.5f;
        }
    }
    float r = radius > 0 ? radius : 1;
    return {r, r};
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (!isLive() || pointerId_ || !e.system)
        return;
    pointerId_ = e.pointerId;
    centre_ = e.position;
    if (UiRect* ring = background.get()) {
        if (!ring->object().activeSelf())
            ring->object().setActive(true);
        // Put the ring's pivot under the finger.
        if (auto f = e.system->frameOf(ring->object())) {
            // At scale 2, a press at (400, 300) is canvas point (200, 150); a pivot at (120, 100)
            // moves by (80, 50).
            Vec2 pivot = f->toCanvas({f->size.x * ring->pivot.x, f->size.y * ring->pivot.y});
            float scale = e.system->scaleFactorOf(object());
            e.system->moveInCanvas(*ring, e.position / scale - pivot);
        }
    }
    onDrag(e);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (!pointerId_ || *pointerId_ != e.pointerId || !e.system)
        return;
    float scale = e.system->scaleFactorOf(object());
    Vec2 r = radiusInCanvas(*e.system) * scale;
    Vec2 offset = e.position - centre_;
    // Restricting the axes before measuring length keeps travel along a disabled axis from passing
    // the dead zone or shrinking the other axis. With a 100 pixel radius, (120, 160) gives (1.2,
    // 1.6), length 2, then (0.6, 0.8).
    Vec2 in = applyAxisOptions({offset.x / r.x, offset.y / r.y});
    float magnitude = in.length();
    if (magnitude <= deadZone)
        in = {};
    else if (magnitude > 1)
        in = in / magnitude;
    input_ = in;
    if (UiRect* knob = handle.get()) {
        Vec2 rc = radiusInCanvas(*e.system);
        knob->anchoredPosition = {input_.x * rc.x * handleRange, input_.y * rc.y * handleRange};
    }
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (pointerId_ && *pointerId_ == e.pointerId)
        release();
}

// Leaves held_ alone, so a setHeld value outlasts the finger and disabling.
void Joystick::release() {
    pointerId_.reset();
    input_ = {};
    if (UiRect* knob = handle.get())
        knob->anchoredPosition = {};
    if (hideWhenReleased) {
        if (UiRect* ring = background.get(); ring && ring->object().activeSelf())
            ring->object().setActive(false);
    }
}

// A press that arrived before the start keeps its drag.
void Joystick::onStart() {
    if (!pointerId_)
        release();
}

void Joystick::onDisable() {
    // A stick hidden under a finger must not keep walking when it comes back.
    release();
}

// Copies take their fields through the registry, so the pointer, input and hold are left unlisted
// as run-time state.
void Joystick::describe(TypeBuilder<Joystick>& t) {
    t.field("background", &Joystick::background)
        .field("handle", &Joystick::handle)
        .field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("axisOptions", &Joystick::axisOptions)
        .field("radius", &Joystick::radius)
        .field("hideWhenReleased", &Joystick::hideWhenReleased)
        .field("keyboard", &Joystick::keyboard)
        .field("gamepad", &Joystick::gamepad);
}

}  // namespace sl
