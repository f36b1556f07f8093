// Where an interface object lies on its canvas: the bottom-left corner of its
// rectangle in canvas units, its size in its own units, and the scale its
// transform and those above it apply (children are laid out in its own units).
#pragma once

#include "engine/math/vec2.h"
#include "engine/ui/rect2.h"

namespace sl {

struct UiFrame {
    Vec2 min;
    Vec2 size;
    Vec2 scale{1, 1};

    /// The rectangle in canvas units.
    Rect2 canvasRect() const {
        return Rect2::fromMinSize(min, {size.x * scale.x, size.y * scale.y});
    }
    /// The rectangle in screen pixels for a canvas scale factor.
    Rect2 screenRect(float scaleFactor) const {
        Rect2 r = canvasRect();
        return {r.x * scaleFactor, r.y * scaleFactor, r.width * scaleFactor,
                r.height * scaleFactor};
    }
    /// A point given in this frame's own units (from its bottom-left corner)
    /// in canvas units.
    Vec2 toCanvas(Vec2 local) const {
        return {min.x + local.x * scale.x, min.y + local.y * scale.y};
    }
};

}  // namespace sl
