// A scroll view: a content rectangle larger than its viewport, moved by drags
// and by a normalised position (0 = left/bottom end, 1 = right/top end).
// Optional scroll bars follow it and drive it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace sl {

class ScrollRect : public Component, public PointerTarget {
public:
    Ref<UiRect> content;
    /// The visible area; none: this object's own rectangle.
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Canvas units the content moves per wheel step.
    float scrollSensitivity = 40;
    /// Runs with the new normalised position after every change.
    UiEvent<Vec2> onValueChanged;

    /// Where the content lies, per axis: (view start - content start) /
    /// (content length - view length); content no longer than the view reads
    /// 0 or 1. Without a laid-out content, the last position set.
    Vec2 normalizedPosition() const;
    /// Moves the content so that it reads `p`. Values outside [0, 1] are kept
    /// and place the content past its ends.
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);

    bool handlesDrag() const override { return true; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    bool handlesScroll() const override { return true; }
    /// A wheel turned away shows what lies above (vertical) or before
    /// (a list that only scrolls across); the content stops at its ends.
    void onScroll(const PointerEvent& e) override;

    static void describe(TypeBuilder<ScrollRect>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Bounds {
        Rect2 view, content;
    };
    bool bounds(Bounds& out) const;
    /// Sets one axis and moves the content to match, without notifying.
    void placeAxis(int axis, float value);
    void syncScrollbars();
    void changed(Vec2 before);

    Vec2 stored_{0, 1};
    Vec2 dragStart_;
    bool dragging_ = false;
    UiListenerId hListener_ = 0, vListener_ = 0;
    Ref<Scrollbar> hJoined_, vJoined_;
};

}  // namespace sl
