// The rectangle of an interface object, laid out in its parent's rectangle:
// anchors (fractions of the parent), a pivot (fraction of itself), the pivot's
// offset from the anchors and the size beyond the anchors' span. Objects
// without one share their parent's rectangle.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/ui/rect2.h"
#include "engine/ui/ui_frame.h"

namespace sl {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Pivot position relative to the anchors' reference point, in parent units.
    Vec2 anchoredPosition;
    /// Size added to the anchors' span (the full size when both anchors meet).
    Vec2 sizeDelta{100, 100};

    /// Sets both anchors (min == max anchors to one point; 0..1 stretches).
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    /// This rectangle's frame inside `parent`, with `localScale` (x and y of
    /// the transform's local scale) applied around the pivot.
    UiFrame layout(const UiFrame& parent, Vec2 localScale) const;

    /// The rectangle on the screen now (pixels, y up, origin bottom left);
    /// none when there is no interface system, the object is inactive or it
    /// is not on an enabled canvas.
    std::optional<Rect2> screenRect() const;

    static void describe(TypeBuilder<UiRect>& t);
};

}  // namespace sl
