// A value between a minimum and a maximum set by dragging along the slider;
// optionally whole numbers only. onValueChanged runs with the new value on
// every change (authored calls without an argument receive it as text).
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/slide_control.h"
#include "engine/ui/ui_rect.h"

namespace sl {

/// setValue clamps to the range (a reversed range counts from its lower end)
/// and rounds to a whole number (halves to even) when asked.
class Slider : public SlideControl {
public:
    /// Stretched from the low end to the value (optional).
    Ref<UiRect> fillRect;
    /// Placed at the value (optional); its parent is the area dragged along.
    Ref<UiRect> handleRect;
    bool wholeNumbers = false;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changes the range; the value is brought into it (listeners run if it moves).
    void setRange(float min, float max);

    /// The value as a fraction of the range, in [0, 1].
    float normalizedValue() const;
    void setNormalizedValue(float n);

    static void describe(TypeBuilder<Slider>& t);

protected:
    void onEnable() override;

private:
    float clampValue(float v) const override;
    void updateVisuals() override;
    void setFromPointer(const PointerEvent& e) override;

    float minValue_ = 0;
    float maxValue_ = 1;
};

}  // namespace sl
