// The `where` command: where on the screen a finger would press a target.
#include "app/screen_place.h"

#include "app/bound_button.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace sl::app {

namespace {

std::string inQuotes(std::string_view text) {
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

/// Whether a finger at the centre of `o`'s rectangle reaches `o`: the top-most
/// graphic there is on `o` or under it, and no other button on the way takes
/// the press first.
bool reachesAtCentre(const UiSystem& ui, const Object& o, Vec2 centre) {
    // The raycast gives the front-most graphic, which is often a label or icon inside a button
    // rather than the button itself, so the checks below work from the hit object upwards.
    const Graphic* hit = ui.raycast(centre);
    if (!hit)
        return false;
    // When something up the chain handles the press, it must sit on `o` itself: a label inside
    // button `o` passes, but a smaller button nested in `o` does not.
    Component* handler = UiSystem::findHandler(&hit->object(), false);
    if (handler)
        return &handler->object() == &o;
    // With no handler involved, a hit on `o` or on any descendant of it counts; the walk starts at
    // the hit object, so `o` may be its own graphic.
    for (const Object* up = &hit->object(); up; up = up->parent())
        if (up == &o)
            return true;
    return false;
}

}  // namespace

CommandError screenPlace(World& world, std::string_view target, std::optional<std::string> arg,
                         nlohmann::json& place) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui)
        return "no interface";
    std::vector<Object*> candidates;
    // The path lookup comes first, so a target that names an object is never read as a button
    // binding.
    if (Object* o = world.find(target, true)) {
        if (arg)
            return "an object path takes no argument";
        candidates.push_back(o);
    } else {
        const std::optional<BoundButton> button = boundButton(target, arg);
        if (!button)
            return "no object at '" + std::string(target) + "'";
        for (Selectable* s : ui->findBoundButtons(button->component, button->method, button->arg))
            candidates.push_back(&s->object());
        if (candidates.empty())
            return "no active, interactable button is bound to " + std::string(target) +
                   (arg ? " '" + *arg + "'" : "");
    }
    const Vec2 screen = ui->screenSize();
    // The first candidate with a rectangle is kept as the answer in case none can be reached; the
    // caller then sees `reaches` false and what is in the way.
    std::optional<nlohmann::json> first;
    for (Object* o : candidates) {
        auto rect = ui->screenRect(*o);
        // A lone candidate gets an error that names it; among several, one without a rectangle is
        // skipped.
        if (!rect) {
            if (candidates.size() == 1) {
                std::string error = inQuotes(o->path());
                error += " is not on an enabled canvas";
                return error;
            }
            continue;
        }
        // The cheap tests guard the raycast: an empty rectangle or a centre off the screen is
        // unreachable whatever is drawn there.
        const bool reaches = !rect->empty() &&
                             Rect2::fromMinSize({}, screen).contains(rect->center()) &&
                             reachesAtCentre(*ui, *o, rect->center());
        const Graphic* top = rect->empty() ? nullptr : ui->raycast(rect->center());
        // The interface measures y upwards from the bottom, the answer downwards from the top: on
        // a screen 720 high, a rectangle at y 100 with height 50 gets 720 - 100 - 50 = 570.
        nlohmann::json j{{"path", o->path()},
                         {"x", rect->x},
                         {"y", screen.y - rect->y - rect->height},
                         {"w", rect->width},
                         {"h", rect->height},
                         {"screen", {screen.x, screen.y}},
                         {"reaches", reaches},
                         {"top", top ? nlohmann::json(top->object().path()) : nlohmann::json()}};
        if (reaches) {
            place = std::move(j);
            return std::nullopt;
        }
        if (!first)
            first = std::move(j);
    }
    // Only several candidates that were all skipped end here, since a lone one has returned its
    // own error above.
    if (!first)
        return "no button bound to " + std::string(target) + " is on an enabled canvas";
    place = std::move(*first);
    return std::nullopt;
}

}  // namespace sl::app
