// Settings shared by an object and everything below it: a transparency that
// multiplies into every picture and text, whether its buttons take presses and
// whether it takes (and so blocks) the pointer at all.
#pragma once

#include "engine/core/component.h"

namespace sl {

class Object;

class CanvasGroup : public Component {
public:
    /// False: buttons, toggles and sliders below refuse presses.
    bool interactable = true;
    /// False: nothing below takes the pointer; it reaches what lies beneath.
    bool blocksRaycasts = true;
    /// True: the groups above this one no longer apply below it.
    bool ignoreParentGroups = false;

    /// In [0, 1]; values outside are clamped.
    float alpha() const;
    void setAlpha(float a);

    static void describe(TypeBuilder<CanvasGroup>& t);

private:
    float alpha_ = 1;
};

/// The combined effect of the live groups on an object and its ancestors.
struct UiGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// This state with one more (lower) group applied.
    UiGroupState with(const CanvasGroup& g) const;
    /// The state on `o`, combining its own live groups and those above it.
    static UiGroupState of(const Object& o);
    /// The state given by the groups strictly above `o`.
    static UiGroupState above(const Object& o);
    /// `parent` with the live groups of `o` itself applied.
    static UiGroupState applyOwn(UiGroupState parent, const Object& o);
};

}  // namespace sl
