// Slider value rules, pointer dragging and the fill and handle layout.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Keeps a value inside a range and maps it to and from a fraction that places the fill and handle.
// A drag becomes a fraction, then a value through setNormalizedValue, and setValue applies
// clampValue before anything is stored. The range may run backwards, so the fraction counts from
// minValue_, which need not be the lower end.
float Slider::clampValue(float v) const {
    // std::clamp requires ordered bounds, so a range of 10 to 0 is clamped as 0 to 10.
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = roundHalfEven(v);
    return v;
}

void Slider::setRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    minValue_ = min;
    maxValue_ = max;
    set(value_, true);
    // Needed even when the value stays, because set then returns early: 5 moves from the middle to
    // a quarter of the way when the range 0 to 10 becomes 0 to 20.
    updateVisuals();
}

float Slider::normalizedValue() const {
    return inverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float n) {
    if (std::isfinite(n))
        setValue(lerp(minValue_, maxValue_, n));
}

void Slider::updateVisuals() {
    int axis = slideAxis(direction);
    bool rev = slideReversed(direction);
    float n = normalizedValue();
    auto at = [axis](Vec2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        // A reversed fill grows from the far edge: at 0.25 it spans 0.75 to 1.
        if (rev)
            at(fill->anchorMin) = 1 - n;
        else
            at(fill->anchorMax) = n;
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        // Both anchors meet at one point along the axis, so the value sets the handle's place and
        // not its length.
        at(handle->anchorMin) = at(handle->anchorMax) = rev ? 1 - n : n;
    }
}

void Slider::setFromPointer(const PointerEvent& e) {
    // Drag along the handle's area, else the fill's, else the whole slider.
    auto span = pointerSpan(e, {handleRect.get(), fillRect.get()});
    // An area without length would make the division below meaningless, so the value is left
    // alone.
    if (!span || !(span->length > 0))
        return;
    float n = clamp01(span->along / span->length);
    setNormalizedValue(slideReversed(direction) ? 1 - n : n);
}

void Slider::onEnable() {
    Selectable::onEnable();
    // A value that is not finite restarts at minValue_, still rounded if whole numbers are asked
    // for. Listeners do not run.
    value_ = std::isfinite(value_) ? clampValue(value_) : clampValue(minValue_);
    updateVisuals();
}

void Slider::describe(TypeBuilder<Slider>& t) {
    describeSelectable(t);
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace sl
