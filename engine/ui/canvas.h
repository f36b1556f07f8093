// The root of an interface: drawn over the 3D view (screen-space overlay), laid
// out at a reference resolution (portrait 540 x 960) and scaled to the screen,
// blending between matching its width and its height.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"

namespace sl {

class Canvas : public Component {
public:
    Vec2 referenceResolution{540, 960};
    /// 0 scales with the screen's width, 1 with its height, between: a blend
    /// of both (on a logarithmic scale, so halves balance a doubled side).
    float matchWidthOrHeight = 0.5f;
    /// True: the scale that keeps the whole reference resolution on the screen
    /// (the smaller of the two sides' ratios), so a layout made for one shape
    /// of screen is never cut off on another; `matchWidthOrHeight` is unused.
    bool expand = false;
    /// Canvases with a higher order are drawn over lower ones; equal orders
    /// follow scene order (later on top).
    int sortOrder = 0;
    /// False: nothing on this canvas takes or blocks the pointer.
    bool raycasts = true;

    /// Screen pixels per canvas unit on a screen of `screen` pixels. A bad
    /// reference resolution or screen size counts as a factor of 1.
    float scaleFactor(Vec2 screen) const;
    /// The canvas size in canvas units on that screen.
    Vec2 size(Vec2 screen) const;

    static void describe(TypeBuilder<Canvas>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sl
