// A value between a minimum and a maximum set by dragging along the slider;
// optionally whole numbers only. onValueChanged runs with the new value on
// every change (authored calls without an argument receive it as text).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slide_direction.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace sl {

class Slider : public Selectable {
public:
    /// Stretched from the low end to the value (optional).
    Ref<UiRect> fillRect;
    /// Placed at the value (optional); its parent is the area dragged along.
    Ref<UiRect> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changes the range; the value is brought into it (listeners run if it moves).
    void setRange(float min, float max);

    float value() const { return value_; }
    /// Clamps to the range (a reversed range counts from its lower end),
    /// rounds to a whole number (halves to even) when asked, and runs the
    /// listeners when the result differs from the current value. Values that
    /// are not numbers are ignored.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    /// The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;
    void setNormalizedValue(float n);

    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(TypeBuilder<Slider>& t);

protected:
    void onEnable() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(const PointerEvent& e);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

}  // namespace sl
