// What the pointer routing tells a component that takes the pointer (buttons,
// toggles, sliders, scroll views, the joystick). A component opts in by also
// deriving from PointerTarget; the routing finds the nearest live one on the
// hit object or above it.
#pragma once

#include "engine/math/vec2.h"

namespace sl {

class UiSystem;

struct PointerEvent {
    int pointerId = 0;
    /// Screen pixels, y up, origin bottom left.
    Vec2 position;
    /// Where this pointer went down.
    Vec2 pressPosition;
    /// Movement since the previous event of this pointer.
    Vec2 delta;
    UiSystem* system = nullptr;
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;

    /// Takes presses: down, up (always sent to the component that got the
    /// down) and click (down and up over the same component, no drag between).
    virtual bool handlesPress() const { return false; }
    /// Takes drags: begin, drag, end.
    virtual bool handlesDrag() const { return false; }
    /// Drags start with the first movement instead of after the drag threshold.
    virtual bool dragsAtOnce() const { return false; }
    /// Takes the mouse wheel: onScroll with the event's delta in wheel steps
    /// (x to the right, y away from the user).
    virtual bool handlesScroll() const { return false; }

    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}
    virtual void onPointerClick(const PointerEvent& /*e*/) {}
    virtual void onBeginDrag(const PointerEvent& /*e*/) {}
    virtual void onDrag(const PointerEvent& /*e*/) {}
    virtual void onEndDrag(const PointerEvent& /*e*/) {}
    virtual void onScroll(const PointerEvent& /*e*/) {}
};

}  // namespace sl
