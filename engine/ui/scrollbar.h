// A scroll bar: a handle covering `size` of the bar, at a position `value` in
// [0, 1], dragged along the bar. Scroll views drive and follow it.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slide_direction.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace sl {

class Scrollbar : public Selectable {
public:
    /// Placed and sized by value and size (optional); its parent is the track.
    Ref<UiRect> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    /// Above 1: the value snaps to that many evenly spaced positions.
    int numberOfSteps = 0;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamped to [0, 1] and snapped to the steps; listeners run on a change.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    /// The handle's share of the bar, in [0, 1].
    float size() const { return size_; }
    void setSize(float s);

    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(TypeBuilder<Scrollbar>& t);

protected:
    void onEnable() override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(const PointerEvent& e);

    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace sl
