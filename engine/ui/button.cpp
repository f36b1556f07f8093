// Button clicks.
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace sl {

// Turns a routed click into the onClick calls, dropping it when the button is not interactable at
// that moment.
void Button::onPointerClick(const PointerEvent&) {
    if (!isInteractable())
        return;
    onClick.invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
    describeSelectable(t);
    t.field("onClick", &Button::onClick);
}

}  // namespace sl
