// Rectangle layout inside the parent's rectangle.
#include "engine/ui/ui_rect.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sl {

// Turns anchors, pivot and offsets into a frame in canvas units, and asks the interface system for
// the rectangle on screen. layout works in the parent's own units first and crosses to canvas
// units through the parent's toCanvas, so nested scales multiply.
UiFrame UiRect::layout(const UiFrame& parent, Vec2 localScale) const {
    // Everything in the parent's own units, from its bottom-left corner.
    Vec2 amin{parent.size.x * anchorMin.x, parent.size.y * anchorMin.y};
    Vec2 amax{parent.size.x * anchorMax.x, parent.size.y * anchorMax.y};
    Vec2 span = amax - amin;
    // A parent 200 wide with anchors 0 and 1 and a sizeDelta of -20 gives a span of 200 and a size
    // of 180.
    Vec2 size = span + sizeDelta;
    Vec2 pivotLocal{amin.x + span.x * pivot.x + anchoredPosition.x,
                    amin.y + span.y * pivot.y + anchoredPosition.y};
    Vec2 pivotCanvas = parent.toCanvas(pivotLocal);
    Vec2 scale{parent.scale.x * localScale.x, parent.scale.y * localScale.y};
    UiFrame f;
    f.size = size;
    f.scale = scale;
    // Steps back from the pivot by the scaled size, so scaling leaves the pivot in place: size
    // 100, pivot 0.5 and scale 2 put min 100 canvas units before it.
    f.min = {pivotCanvas.x - scale.x * size.x * pivot.x,
             pivotCanvas.y - scale.y * size.y * pivot.y};
    return f;
}

std::optional<Rect2> UiRect::screenRect() const {
    UiSystem* ui = world().system<UiSystem>();
    if (!ui)
        return std::nullopt;
    return ui->screenRect(object());
}

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace sl
