// Scroll bar value rules, dragging and handle layout.
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Converts the value and size into handle anchors, and a pointer position back into a value.
// Presses and drags reach setFromPointer, which hands its result to setValue; that applies
// clampValue, and only a changed value moves the handle and runs listeners. Size changes redraw
// the handle but notify nobody.
float Scrollbar::clampValue(float v) const {
    v = clamp01(v);
    // With 5 steps, 0.3 scales to 1.2, rounds to 1 and comes back as 0.25. A count of 1 stays
    // continuous, since it would divide by zero.
    if (numberOfSteps > 1)
        v = roundHalfEven(v * static_cast<float>(numberOfSteps - 1)) /
            static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::setSize(float s) {
    if (!std::isfinite(s))
        return;
    size_ = clamp01(s);
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    UiRect* handle = handleRect.get();
    if (!handle)
        return;
    int axis = slideAxis(direction);
    float movement = 1 - size_;
    // The handle's start travels only over what its size leaves free: value 0.5 and size 0.2 give
    // 0.5 * 0.8 = 0.4, so it covers 0.4 to 0.6.
    float start = (slideReversed(direction) ? 1 - value_ : value_) * movement;
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    (axis == 0 ? handle->anchorMin.x : handle->anchorMin.y) = start;
    (axis == 0 ? handle->anchorMax.x : handle->anchorMax.y) = start + size_;
}

void Scrollbar::setFromPointer(const PointerEvent& e) {
    auto span = pointerSpan(e, {handleRect.get()});
    if (!span)
        return;
    float handleLen = span->length * size_;
    float free = span->length - handleLen;
    // A handle as long as the bar has nowhere to go, so the value stays and the division below is
    // avoided.
    if (!(free > 0))
        return;
    // The handle's centre follows the pointer.
    float n = clamp01((span->along - handleLen / 2) / free);
    setValue(slideReversed(direction) ? 1 - n : n);
}

void Scrollbar::onEnable() {
    Selectable::onEnable();
    // The described fields write size_ and value_ directly, past the setters, so both are brought
    // into range here, without running listeners.
    size_ = std::isfinite(size_) ? clamp01(size_) : 0.2f;
    value_ = std::isfinite(value_) ? clampValue(value_) : 0.0f;
    updateVisuals();
}

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
    describeSelectable(t);
    t.field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size_)
        .field("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace sl
