// Canvas groups and how they combine down the hierarchy.
#include "engine/ui/canvas_group.h"

#include <cmath>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/math/scalar.h"

namespace sl {

// Combines group settings down the hierarchy: a state starts neutral, takes in each live group
// from the root towards the object, and comes out as one alpha and two flags. This getter clamps
// on reading because content fills the raw field directly; a non-finite value reads as opaque.
float CanvasGroup::alpha() const {
    return std::isfinite(alpha_) ? clamp01(alpha_) : 1.0f;
}

void CanvasGroup::setAlpha(float a) {
    alpha_ = std::isfinite(a) ? clamp01(a) : alpha_;
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha_)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

UiGroupState UiGroupState::with(const CanvasGroup& g) const {
    // Ignoring parents restarts from the neutral state; otherwise alphas multiply, so 0.5 under
    // 0.5 gives 0.25, and a flag once false stays false.
    UiGroupState s = g.ignoreParentGroups ? UiGroupState{} : *this;
    s.alpha *= g.alpha();
    s.interactable = s.interactable && g.interactable;
    s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
    return s;
}

UiGroupState UiGroupState::applyOwn(UiGroupState parent, const Object& o) {
    for (const CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (g->isLive())
            parent = parent.with(*g);
    }
    return parent;
}

UiGroupState UiGroupState::above(const Object& o) {
    std::vector<const Object*> chain;
    for (const Object* p = o.parent(); p; p = p->parent())
        chain.push_back(p);
    UiGroupState s;
    // The chain was gathered upwards, so it is walked backwards: a group that ignores its parents
    // must discard only what lies above it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        s = applyOwn(s, **it);
    return s;
}

UiGroupState UiGroupState::of(const Object& o) {
    return applyOwn(above(o), o);
}

}  // namespace sl
