// A scroll bar: a handle covering `size` of the bar, at a position `value` in
// [0, 1], dragged along the bar. Scroll views drive and follow it.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/slide_control.h"
#include "engine/ui/ui_rect.h"

namespace sl {

/// setValue clamps to [0, 1] and snaps to the steps.
class Scrollbar : public SlideControl {
public:
    /// Placed and sized by value and size (optional); its parent is the track.
    Ref<UiRect> handleRect;
    /// Above 1: the value snaps to that many evenly spaced positions.
    int numberOfSteps = 0;

    /// The handle's share of the bar, in [0, 1].
    float size() const { return size_; }
    void setSize(float s);

    static void describe(TypeBuilder<Scrollbar>& t);

protected:
    void onEnable() override;

private:
    float clampValue(float v) const override;
    void updateVisuals() override;
    void setFromPointer(const PointerEvent& e) override;

    float size_ = 0.2f;
};

}  // namespace sl
