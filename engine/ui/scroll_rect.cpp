// Scroll view position, dragging and the link with its scroll bars.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_system.h"

namespace sl {

namespace {
// Moves a content rectangle behind a view and expresses its place as a normalized position per
// axis, 0 at the left or bottom end and 1 at the right or top. Drags, the wheel, scroll bars and
// code all go through placeAxis, then changed, which updates the bars and reports a real change.
// Positions are measured from the laid-out frames; the stored value stands in when there are none.
// The two axisOf helpers let one loop serve both axes.
float& axisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float axisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// Fetches both rectangles in canvas units, using this object as the view when no viewport is set.
// On false the output is left unfilled and must not be read.
bool ScrollRect::bounds(Bounds& out) const {
    UiSystem* ui = world().system<UiSystem>();
    UiRect* c = content.get();
    if (!ui || !c)
        return false;
    const Object& viewObject = viewport ? viewport->object() : object();
    auto view = ui->frameOf(viewObject);
    auto cont = ui->frameOf(c->object());
    if (!view || !cont)
        return false;
    out.view = view->canvasRect();
    out.content = cont->canvasRect();
    return true;
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!bounds(b))
        return stored_;
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // The length of content that does not fit in the view. With a view of 400 starting at 0
        // and content of 1000 starting at -150, 600 is hidden and the position is 150 / 600 =
        // 0.25.
        float hidden = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
        float viewMin = axisOf(b.view.min(), axis), contentMin = axisOf(b.content.min(), axis);
        // Content that fits has no range to divide by, so the position snaps to one end.
        axisOf(out, axis) = hidden <= 0 || approximately(hidden, 0)
                                ? (viewMin > contentMin ? 1.0f : 0.0f)
                                : (viewMin - contentMin) / hidden;
    }
    return out;
}

void ScrollRect::placeAxis(int axis, float value) {
    // Stored before the layout check, so a position set without a layout can still be read back.
    axisOf(stored_, axis) = value;
    Bounds b;
    if (!bounds(b))
        return;
    float hidden = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
    // The inverse of normalizedPosition: 0.25 of 600 hidden units puts the content's start 150
    // below the view's.
    float wantedMin = axisOf(b.view.min(), axis) - value * hidden;
    Vec2 delta;
    axisOf(delta, axis) = wantedMin - axisOf(b.content.min(), axis);
    // Differences this small are rounding noise and not worth moving the content for.
    if (std::fabs(axisOf(delta, axis)) > 1e-4f)
        world().system<UiSystem>()->moveInCanvas(*content, delta);
}

// Callers take the position before placing anything and pass it in, so setting both axes raises
// one event at most, and none when nothing moved.
void ScrollRect::changed(Vec2 before) {
    syncScrollbars();
    Vec2 now = normalizedPosition();
    if (!(now.x == before.x && now.y == before.y))
        onValueChanged.invoke(now);
}

// Finite values outside 0..1 are accepted here; only dragging and the wheel clamp.
void ScrollRect::setNormalizedPosition(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    Vec2 before = normalizedPosition();
    placeAxis(0, p.x);
    placeAxis(1, p.y);
    changed(before);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    if (!std::isfinite(v))
        return;
    Vec2 before = normalizedPosition();
    placeAxis(0, v);
    changed(before);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    if (!std::isfinite(v))
        return;
    Vec2 before = normalizedPosition();
    placeAxis(1, v);
    changed(before);
}

void ScrollRect::syncScrollbars() {
    Bounds b;
    bool laid = bounds(b);
    Vec2 n = normalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis])
            continue;
        if (laid) {
            float len = axisOf(b.content.size(), axis);
            // The handle covers the visible share of the content: 400 of 1000 gives 0.4.
            bars[axis]->setSize(len > 0 ? clamp01(axisOf(b.view.size(), axis) / len) : 1.0f);
        }
        // Notifying here would call back into this view through the listeners added in onEnable.
        bars[axis]->setValueWithoutNotify(axisOf(n, axis));
    }
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
    if (!isLive())
        return;
    dragging_ = true;
    dragStart_ = normalizedPosition();
}

void ScrollRect::onDrag(const PointerEvent& e) {
    Bounds b;
    if (!dragging_ || !isLive() || !e.system || !bounds(b))
        return;
    float scale = e.system->scaleFactorOf(object());
    // Measured from the press rather than the last event, and applied to dragStart_, so rounding
    // and clamping do not build up over a drag.
    Vec2 moved = (e.position - e.pressPosition) / scale;
    Vec2 before = normalizedPosition();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
        // An axis with nothing hidden is skipped, which also keeps the division below from meeting
        // zero.
        if (!enabled[axis] || !(hidden > 0))
            continue;
        // Content follows the finger and stops at its ends.
        placeAxis(axis, clamp01(axisOf(dragStart_, axis) - axisOf(moved, axis) / hidden));
    }
    changed(before);
}

void ScrollRect::onEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::onScroll(const PointerEvent& e) {
    Bounds b;
    if (!isLive() || !bounds(b) || !std::isfinite(e.delta.x) || !std::isfinite(e.delta.y))
        return;
    // A list that only scrolls across takes the ordinary wheel too.
    const Vec2 steps = horizontal && !vertical ? Vec2{e.delta.x - e.delta.y, 0} : e.delta;
    Vec2 before = normalizedPosition();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = axisOf(b.content.size(), axis) - axisOf(b.view.size(), axis);
        if (!enabled[axis] || !(hidden > 0) || axisOf(steps, axis) == 0)
            continue;
        // Sensitivity is in canvas units per wheel step: at 30 with 600 hidden, one step shifts
        // the position by 0.05.
        placeAxis(axis,
                  clamp01(axisOf(before, axis) + axisOf(steps, axis) * scrollSensitivity / hidden));
    }
    changed(before);
}

void ScrollRect::onEnable() {
    if (Scrollbar* h = horizontalScrollbar.get()) {
        hListener_ =
            h->onValueChanged.addListener([this](float v) { setHorizontalNormalizedPosition(v); });
        // Remembers the bar actually joined, so onDisable removes the listener from that one even
        // if the field has since been pointed elsewhere.
        hJoined_ = h;
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        vListener_ = v->onValueChanged.addListener(
            [this](float value) { setVerticalNormalizedPosition(value); });
        vJoined_ = v;
    }
    syncScrollbars();
}

void ScrollRect::onDisable() {
    dragging_ = false;
    if (hJoined_)
        hJoined_->onValueChanged.removeListener(hListener_);
    if (vJoined_)
        vJoined_->onValueChanged.removeListener(vListener_);
    // Forgotten so that a later onDisable cannot reuse an old listener id.
    hJoined_.reset();
    vJoined_.reset();
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace sl
