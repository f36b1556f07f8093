// Interface layout queries, draw order, hit testing and pointer routing.
#include "engine/ui/ui_system.h"

#include "engine/ui/rect_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace sl {

namespace {

/// The frame of `o` inside its parent's frame.
UiFrame childFrame(const UiFrame& parent, const Object& o) {
    const UiRect* r = o.getComponent<UiRect>();
    // Without a UiRect the parent's frame passes through unchanged, so the object's own local
    // scale has no effect on layout either.
    if (!r)
        return parent;
    Vec3 s = o.transform().localScale();
    return r->layout(parent, {s.x, s.y});
}

/// Sibling indices from the world's roots down: compares in scene order.
std::vector<size_t> sceneKey(const World& world, const Object& o) {
    std::vector<size_t> key;
    const Object* cur = &o;
    // Indices are gathered from the object upward and reversed at the end: the third child of the
    // second root collects {2, 1} and returns {1, 2}. Compared element by element, an ancestor
    // sorts before its descendants.
    for (; cur->parent(); cur = cur->parent()) {
        const auto& siblings = cur->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == cur) {
                key.push_back(i);
                break;
            }
        }
    }
    // A root missing from the world's list keeps this value and sorts after the listed ones.
    size_t rootIndex = world.roots().size();
    for (size_t i = 0; i < world.roots().size(); ++i) {
        if (world.roots()[i].get() == cur)
            rootIndex = i;
    }
    key.push_back(rootIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

bool hasCanvasAbove(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<Canvas>())
            return true;
    }
    return false;
}

// Handlers can disable or destroy components, so the routing code resolves a stored reference
// through here just before each call instead of keeping the pointer.
PointerTarget* liveTarget(const Ref<Component>& r) {
    Component* c = r.get();
    return c && c->isLive() ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

void UiSystem::setScreenSize(Vec2 size) {
    // This check must precede the clamp, since std::max(NaN, 1.0f) returns NaN. One bad axis
    // resets both.
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        screen_ = {540, 960};
        return;
    }
    screen_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

// Adding twice has no effect, so a canvas is drawn once. The list holds plain pointers and does
// not own them: a canvas must be removed before it is destroyed.
void UiSystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end())
        canvases_.push_back(&c);
}

void UiSystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, &c);
}

void UiSystem::addSelectable(Selectable& s) {
    if (std::find(selectables_.begin(), selectables_.end(), &s) == selectables_.end())
        selectables_.push_back(&s);
}

void UiSystem::removeSelectable(Selectable& s) {
    std::erase(selectables_, &s);
}

// --- Layout ---

Canvas* UiSystem::rootCanvasOf(const Object& o) const {
    // Each canvas found higher up replaces the last, and only the top one is tested for being
    // live. A live canvas nested under a disabled one therefore yields null.
    Canvas* top = nullptr;
    for (const Object* p = &o; p; p = p->parent()) {
        if (Canvas* c = p->getComponent<Canvas>())
            top = c;
    }
    return top && top->isLive() ? top : nullptr;
}

float UiSystem::scaleFactorOf(const Object& o) const {
    Canvas* c = rootCanvasOf(o);
    return c ? c->scaleFactor(screen_) : 1.0f;
}

std::optional<UiFrame> UiSystem::frameOf(const Object& o) const {
    if (!o.activeInHierarchy())
        return std::nullopt;
    std::vector<const Object*> chain;  // o first, the scene root last
    for (const Object* p = &o; p; p = p->parent())
        chain.push_back(p);
    // The chain's length stands for "no canvas found"; otherwise the last match, the one nearest
    // the scene root, wins.
    size_t rootIndex = chain.size();
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i]->getComponent<Canvas>())
            rootIndex = i;
    }
    if (rootIndex == chain.size())
        return std::nullopt;
    // One disabled canvas anywhere between the object and its root canvas hides the object.
    for (size_t i = 0; i <= rootIndex; ++i) {
        const Canvas* c = chain[i]->getComponent<Canvas>();
        if (c && !c->isLive())
            return std::nullopt;
    }
    const Canvas& root = *chain[rootIndex]->getComponent<Canvas>();
    UiFrame f;
    f.size = root.size(screen_);
    // Starts just below the root canvas, whose own UiRect is not applied because the canvas
    // supplies the size. With rootIndex 2 it visits 1, then 0; for the root canvas itself it does
    // not run.
    for (size_t i = rootIndex; i-- > 0;)
        f = childFrame(f, *chain[i]);
    return f;
}

std::optional<Rect2> UiSystem::screenRect(const Object& o) const {
    auto f = frameOf(o);
    if (!f)
        return std::nullopt;
    return f->screenRect(scaleFactorOf(o));
}

void UiSystem::moveInCanvas(UiRect& r, Vec2 canvasDelta) const {
    // Stays at 1 when the parent has no frame, so the delta is then applied as given.
    Vec2 scale{1, 1};
    if (const Object* parent = r.object().parent()) {
        if (auto pf = frameOf(*parent))
            scale = pf->scale;
    }
    // Under a parent scale of 2, a delta of 10 adds 5 to anchoredPosition. An axis scaled to zero
    // is left alone to avoid dividing by zero.
    if (scale.x != 0)
        r.anchoredPosition.x += canvasDelta.x / scale.x;
    if (scale.y != 0)
        r.anchoredPosition.y += canvasDelta.y / scale.y;
}

// --- Draw order and hit test ---

std::vector<Canvas*> UiSystem::orderedRoots() const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Entry> roots;
    for (Canvas* c : canvases_) {
        // Nested canvases are reached through their root in collect, so listing them here would
        // draw them twice. Their sortOrder plays no part in this sort.
        if (c->isLive() && !hasCanvasAbove(c->object()))
            roots.push_back({c, sceneKey(world_, c->object())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder)
            return a.canvas->sortOrder < b.canvas->sortOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (auto& e : roots)
        out.push_back(e.canvas);
    return out;
}

// Group and clip are passed by value, so what one child changes reaches its own subtree but not
// its siblings.
void UiSystem::collect(const Object& o, const UiFrame& parentFrame, UiGroupState group, Clip clip,
                       bool isRoot, const Canvas& canvas, float scale,
                       std::vector<UiDrawItem>& out) const {
    if (!o.activeInHierarchy())
        return;
    if (!isRoot) {
        const Canvas* nested = o.getComponent<Canvas>();
        if (nested && !nested->isLive())
            return;
    }
    // The root's frame arrives finished from drawList; laying it out again would apply its UiRect.
    UiFrame f = isRoot ? parentFrame : childFrame(parentFrame, o);
    group = UiGroupState::applyOwn(group, o);
    const Rect2 rect = f.screenRect(scale);
    // The clip is updated before the graphics are gathered, so a mask also clips graphics on its
    // own object. Nested masks can only narrow the area.
    if (const RectMask* mask = o.getComponent<RectMask>(); mask && mask->isLive()) {
        clip.rect = clip.on ? clip.rect.intersection(rect) : rect;
        clip.on = true;
    }
    for (const Graphic* g : o.getComponents<Graphic>()) {
        if (!g->isLive())
            continue;
        // The canvas here is the root one, so its raycasts flag also decides for graphics under
        // nested canvases.
        out.push_back({g, &canvas, rect, group.alpha,
                       g->raycastTarget && canvas.raycasts && group.blocksRaycasts, clip.on,
                       clip.rect});
    }
    for (const auto& child : o.children())
        collect(*child, f, group, clip, false, canvas, scale, out);
}

std::vector<UiDrawItem> UiSystem::drawList() const {
    std::vector<UiDrawItem> out;
    for (Canvas* c : orderedRoots()) {
        UiFrame f;
        f.size = c->size(screen_);
        collect(c->object(), f, UiGroupState::above(c->object()), Clip{}, true, *c,
                c->scaleFactor(screen_), out);
    }
    return out;
}

// Walks the draw list backwards so the top item is tested first. The list is rebuilt on every
// call, so the result reflects the current scene.
const Graphic* UiSystem::raycast(Vec2 screenPoint) const {
    std::vector<UiDrawItem> items = drawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->hittable && it->covers(screenPoint))
            return it->graphic;
    }
    return nullptr;
}

Component* UiSystem::findHandler(const Object* from, bool drag) {
    for (const Object* o = from; o; o = o->parent()) {
        // On one object the first matching component wins. Press and drag are searched separately
        // and may end at different objects.
        for (Component* c : o->getComponents<Component>()) {
            if (!c->isLive())
                continue;
            auto* t = dynamic_cast<PointerTarget*>(c);
            if (t && (drag ? t->handlesDrag() : t->handlesPress()))
                return c;
        }
    }
    return nullptr;
}

// --- Pointer routing ---

bool UiSystem::scroll(Vec2 position, Vec2 steps) {
    const Graphic* hit = raycast(position);
    for (const Object* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
        for (Component* c : o->getComponents<Component>()) {
            auto* t = dynamic_cast<PointerTarget*>(c);
            if (!c->isLive() || !t || !t->handlesScroll())
                continue;
            t->onScroll({kPrimaryPointer, position, position, steps, this});
            return true;
        }
    }
    return false;
}

PointerEvent UiSystem::event(int id, const Pointer& p, Vec2 delta) {
    return {id, p.position, p.pressPosition, delta, this};
}

void UiSystem::pointerDown(Vec2 position, int pointerId) {
    // The earlier press ends at its last known position, so its handler gets its release before
    // the new press begins.
    if (auto it = pointers_.find(pointerId); it != pointers_.end())
        pointerUp(it->second.position, pointerId);
    Pointer p;
    p.position = p.pressPosition = position;
    p.eligibleForClick = true;
    if (const Graphic* hit = raycast(position)) {
        p.press = findHandler(&hit->object(), false);
        p.drag = findHandler(&hit->object(), true);
    }
    // Stored before the handler runs, so pointerHeld is already true inside it and events it
    // routes find this pointer.
    pointers_[pointerId] = p;
    if (PointerTarget* t = liveTarget(p.press))
        t->onPointerDown(event(pointerId, p, {}));
    notify(PointerPhase::Down, pointerId, position);
}

void UiSystem::pointerMove(Vec2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        notify(PointerPhase::Move, pointerId, position);
        return;
    }
    Pointer& p = it->second;
    Vec2 delta = position - p.position;
    p.position = position;
    // Handlers may release this pointer and erase its map entry, which would leave p dangling;
    // from here on only the copy is used.
    Pointer now = p;
    if (PointerTarget* d = liveTarget(now.drag); d && !now.dragging) {
        // Distance is measured from the press, not the last move: with threshold 10, a press at
        // (0, 0) moved to (6, 0) waits, and (6, 8) starts the drag.
        bool start = d->dragsAtOnce() ? !(delta == Vec2{})
                                      : (position - now.pressPosition).length() >= dragThreshold;
        if (start) {
            now.dragging = true;
            d->onBeginDrag(event(pointerId, now, delta));
            // A drag taken by another component (a list under a button) cancels the press.
            if (now.press.get() != now.drag.get()) {
                if (PointerTarget* pr = liveTarget(now.press))
                    pr->onPointerUp(event(pointerId, now, delta));
                now.press.reset();
                now.eligibleForClick = false;
            }
        }
    }
    // Handlers may have routed other events meanwhile; write back to the live entry.
    if (auto again = pointers_.find(pointerId); again != pointers_.end()) {
        // Position is not written back: it was stored above, and a nested move may have set a
        // newer one.
        again->second.dragging = now.dragging;
        again->second.press = now.press;
        again->second.eligibleForClick = now.eligibleForClick;
    }
    // The move that starts a drag also delivers its first onDrag, with the same delta.
    if (now.dragging) {
        if (PointerTarget* d = liveTarget(now.drag))
            d->onDrag(event(pointerId, now, delta));
    }
    notify(PointerPhase::Move, pointerId, position);
}

void UiSystem::pointerUp(Vec2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        notify(PointerPhase::Up, pointerId, position);
        return;
    }
    Pointer p = it->second;
    // Erased before any handler runs, so pointerHeld is false inside them and a new down does not
    // release this press again.
    pointers_.erase(it);
    Vec2 delta = position - p.position;
    p.position = position;
    PointerEvent e = event(pointerId, p, delta);
    if (PointerTarget* t = liveTarget(p.press)) {
        t->onPointerUp(e);
        if (p.eligibleForClick) {
            // The hit test follows onPointerUp, so changes made there count. A click needs the
            // release to find the same component that took the press.
            const Graphic* hit = raycast(position);
            Component* under = hit ? findHandler(&hit->object(), false) : nullptr;
            if (under == p.press.get()) {
                // If onPointerUp destroyed the target and nothing is hit, both sides above are
                // null and match; this check then stops the click.
                if (PointerTarget* again = liveTarget(p.press))
                    again->onPointerClick(e);
            }
        }
    }
    if (p.dragging) {
        if (PointerTarget* d = liveTarget(p.drag))
            d->onEndDrag(e);
    }
    notify(PointerPhase::Up, pointerId, position);
}

bool UiSystem::pointerHeld(int pointerId) const {
    return pointers_.count(pointerId) > 0;
}

int UiSystem::addPointerObserver(PointerObserver observer) {
    // Ids start at 1 and are not reused after removal.
    observers_.emplace_back(++nextObserver_, std::move(observer));
    return nextObserver_;
}

void UiSystem::removePointerObserver(int id) {
    std::erase_if(observers_, [id](const auto& e) { return e.first == id; });
}

void UiSystem::notify(PointerPhase phase, int id, Vec2 position) {
    // Iterating a copy lets observers add or remove observers; one removed meanwhile still gets
    // this event.
    auto now = observers_;
    for (auto& [oid, fn] : now)
        fn(phase, id, position);
}

void UiSystem::present() {
    std::vector<Selectable*> now = selectables_;
    for (Selectable* s : now)
        s->applyTint();
}

UiSystem& ensureUiSystem(World& world) {
    if (UiSystem* s = world.system<UiSystem>())
        return *s;
    return world.addSystem<UiSystem>(world);
}

}  // namespace sl
