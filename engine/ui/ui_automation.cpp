// The automation hooks of the interface system: tap, bound-button search and
// slide, all through the same checks and routing a finger meets.
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace sl {

namespace {

// Drives the interface from code by checking that a control could be reached at its centre before
// acting on it. tapBound searches buttons and toggles by their bound calls and hands the matches
// to tapObject, which sends a real press and release. slide runs similar checks but then sets the
// value directly. Failures come back as a UiResult whose message names the object or binding
// concerned.
std::string quoted(const Object& o) {
    std::string out = "'";
    out += o.path();
    out += '\'';
    return out;
}

const std::vector<PersistentCall>* boundCalls(const Selectable& s) {
    if (auto* b = dynamic_cast<const Button*>(&s))
        return &b->onClick.calls;
    if (auto* t = dynamic_cast<const Toggle*>(&s))
        return &t->onValueChanged.calls;
    // Other controls, sliders among them, give null and are passed over by the search.
    return nullptr;
}

std::string describeBinding(std::string_view typeName, std::string_view method,
                            std::optional<std::string_view> arg) {
    std::string out = std::string(typeName) + "." + std::string(method);
    if (arg)
        out += " '" + std::string(*arg) + "'";
    return out;
}

}  // namespace

// Tests the centre point alone, so an object whose centre is covered fails even if its edges show.
// centre is written before the later checks and is meant for use after success.
UiResult UiSystem::reachable(Object& object, Component* handler, Vec2& centre) const {
    auto rect = screenRect(object);
    if (!rect)
        return UiResult::fail(quoted(object) + " is not on an enabled canvas");
    if (rect->empty())
        return UiResult::fail(quoted(object) + " has no area on the screen");
    centre = rect->center();
    if (!Rect2::fromMinSize({}, screen_).contains(centre))
        return UiResult::fail(quoted(object) + " is off the screen");
    const Graphic* hit = raycast(centre);
    if (!hit)
        return UiResult::fail("nothing at the centre of " + quoted(object) + " takes the pointer");
    // With a handler, the graphic hit must route its events to that same component; a child's
    // graphic passes if no other handler takes the event first.
    if (handler) {
        if (findHandler(&hit->object(), false) != handler)
            return UiResult::fail(quoted(object) + " is covered by " + quoted(hit->object()));
        return UiResult::success();
    }
    // Without a handler, it is enough that the graphic hit belongs to the object or one of its
    // descendants.
    for (const Object* o = &hit->object(); o; o = o->parent()) {
        if (o == &object)
            return UiResult::success();
    }
    return UiResult::fail(quoted(object) + " is covered by " + quoted(hit->object()));
}

UiResult UiSystem::tapObject(Object& object) {
    if (!object.activeInHierarchy())
        return UiResult::fail(quoted(object) + " is inactive");
    Component* handler = nullptr;
    bool disabledOne = false;
    // The first live component that takes presses wins. Disabled ones are remembered just to give
    // a clearer message when no live one exists.
    for (Component* c : object.getComponents<Component>()) {
        auto* t = dynamic_cast<PointerTarget*>(c);
        if (!t || !t->handlesPress())
            continue;
        if (c->isLive()) {
            handler = c;
            break;
        }
        disabledOne = true;
    }
    if (!handler && disabledOne)
        return UiResult::fail(quoted(object) + ": its button is disabled");
    // A null handler makes the cast yield null, so objects without a press handler go on to the
    // reachability check.
    if (auto* s = dynamic_cast<Selectable*>(handler); s && !s->isInteractable())
        return UiResult::fail(quoted(object) + " is not interactable");
    // A press sent now would mix with the one already in progress on the same pointer.
    if (pointerHeld(kPrimaryPointer))
        return UiResult::fail("the pointer is held down");
    Vec2 centre;
    if (UiResult r = reachable(object, handler, centre); !r)
        return r;
    // Success means that the press and release were sent, not that a listener changed something.
    // The object is not touched afterwards, since its listeners may have removed it.
    pointerDown(centre, kPrimaryPointer);
    pointerUp(centre, kPrimaryPointer);
    return UiResult::success();
}

std::vector<Selectable*> UiSystem::findBoundButtons(std::string_view typeName,
                                                    std::string_view method,
                                                    std::optional<std::string_view> arg) const {
    std::vector<Selectable*> out;
    for (Selectable* s : world_.findObjectsOfType<Selectable>()) {
        const std::vector<PersistentCall>* calls = boundCalls(*s);
        if (!calls || !s->isInteractable())
            continue;
        for (const PersistentCall& call : *calls) {
            if (call.method != method || call.resolvedTypeName() != typeName)
                continue;
            // No arg matches calls with whatever argument. A call without an argument compares as
            // empty text, so passing "" finds it while "3" does not.
            if (arg && (call.hasArg ? std::string_view(call.arg) : std::string_view()) != *arg)
                continue;
            out.push_back(s);
            // One match is enough; going on would list a control twice when two of its calls
            // match.
            break;
        }
    }
    return out;
}

Selectable* UiSystem::findBoundButton(std::string_view typeName, std::string_view method,
                                      std::optional<std::string_view> arg) const {
    auto all = findBoundButtons(typeName, method, arg);
    return all.empty() ? nullptr : all.front();
}

UiResult UiSystem::tapBound(std::string_view typeName, std::string_view method,
                            std::optional<std::string_view> arg) {
    auto candidates = findBoundButtons(typeName, method, arg);
    if (candidates.empty())
        return UiResult::fail("no active, interactable button is bound to " +
                              describeBinding(typeName, method, arg));
    // Held as Refs, so a control that has gone away reads as null and is skipped.
    std::vector<Ref<Selectable>> refs(candidates.begin(), candidates.end());
    UiResult first;
    for (size_t i = 0; i < refs.size(); ++i) {
        Selectable* s = refs[i].get();
        if (!s)
            continue;
        UiResult r = tapObject(s->object());
        if (r)
            return r;
        // Keeps the first failure: if the first match is covered and the second is off the screen,
        // the caller hears about the covered one.
        if (first.ok)
            first = r;
    }
    // Still ok here means that no tap was attempted, because each reference read as null.
    return first.ok ? UiResult::fail("the bound buttons are gone") : first;
}

UiResult UiSystem::slide(Object& object, float value) {
    if (!object.activeInHierarchy())
        return UiResult::fail(quoted(object) + " is inactive");
    Slider* slider = object.getComponent<Slider>();
    if (!slider)
        return UiResult::fail(quoted(object) + " has no slider");
    if (!slider->isLive())
        return UiResult::fail(quoted(object) + ": its slider is disabled");
    if (!slider->isInteractable())
        return UiResult::fail(quoted(object) + " is not interactable");
    if (!std::isfinite(value))
        return UiResult::fail("the value is not a number");
    Vec2 centre;
    // The centre must route to the slider itself, so one covered by another control is refused
    // although no pointer event is sent.
    if (UiResult r = reachable(object, slider, centre); !r)
        return r;
    // The slider's own rules still apply: 3 on a 0..1 range ends at 1 and counts as success.
    // Listeners run if the value changes.
    slider->setValue(value);
    return UiResult::success();
}

}  // namespace sl
