// The part sliders and scroll bars share: a value moved by dragging along a
// direction, and the event that reports it. Each control brings its own value
// rules (range, steps) and lays out its own handle.
#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/ui/selectable.h"
#include "engine/ui/slide_direction.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace sl {

class SlideControl : public Selectable {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Brings `v` under the control's rules and runs the listeners when the
    /// result differs from the current value. Values that are not numbers are
    /// ignored.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }

    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void onPointerDown(const PointerEvent& e) override {
        Selectable::onPointerDown(e);
        setFromPointer(e);
    }
    void onDrag(const PointerEvent& e) override { setFromPointer(e); }

protected:
    /// Where a pointer is on the drag area's rectangle, along the direction's
    /// axis: `along` from its left or bottom edge, `length` its extent.
    struct DragSpan {
        float along = 0;
        float length = 0;
    };

    /// The finite value `v` brought under the control's rules.
    virtual float clampValue(float v) const = 0;
    /// Places the handle (and any fill) for the current value.
    virtual void updateVisuals() = 0;
    /// Moves the value to the pointer (a press or a drag).
    virtual void setFromPointer(const PointerEvent& e) = 0;

    void set(float v, bool notify) {
        if (!std::isfinite(v))
            return;
        v = clampValue(v);
        if (v == value_)
            return;
        value_ = v;
        updateVisuals();
        if (notify)
            onValueChanged.invoke(value_);
    }

    /// The pointer on the drag area: the parent of the first of `parts` that
    /// has one, else this control's own rectangle. Nothing when the control is
    /// not interactable or the area is not on screen.
    std::optional<DragSpan> pointerSpan(const PointerEvent& e,
                                        std::initializer_list<UiRect*> parts) const {
        if (!isInteractable() || !e.system)
            return std::nullopt;
        const Object* area = &object();
        for (UiRect* part : parts) {
            if (part && part->object().parent()) {
                area = part->object().parent();
                break;
            }
        }
        auto rect = e.system->screenRect(*area);
        if (!rect)
            return std::nullopt;
        if (slideAxis(direction) == 0)
            return DragSpan{e.position.x - rect->x, rect->width};
        return DragSpan{e.position.y - rect->y, rect->height};
    }

    float value_ = 0;
};

}  // namespace sl
