// Canvas scaling and its registration with the interface system.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Works out how many screen pixels one canvas unit covers, derives the canvas size from that, and
// keeps the canvas listed with the interface system while it is enabled.
float Canvas::scaleFactor(Vec2 screen) const {
    Vec2 ref = referenceResolution;
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(ref.x > 0 && ref.y > 0 && screen.x > 0 && screen.y > 0) || !std::isfinite(ref.x) ||
        !std::isfinite(ref.y))
        return 1.0f;
    if (expand)
        return std::min(screen.x / ref.x, screen.y / ref.y);
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    float match = std::isfinite(matchWidthOrHeight) ? clamp01(matchWidthOrHeight) : 0.0f;
    // Blending the logarithms gives a geometric mean: for a 540 x 960 reference on a 1080 x 960
    // screen the logs are 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
    return std::exp2(lerpUnclamped(logW, logH, match));
}

Vec2 Canvas::size(Vec2 screen) const {
    return screen / scaleFactor(screen);
}

void Canvas::onEnable() {
    if (UiSystem* ui = world().system<UiSystem>())
        ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = world().system<UiSystem>())
        ui->removeCanvas(*this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("sortOrder", &Canvas::sortOrder)
        .field("raycasts", &Canvas::raycasts);
}

}  // namespace sl
