// A pressable button: a click (down and up over it, no drag between) runs its
// onClick calls, when it is live and interactable.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace sl {

class Button : public Selectable {
public:
    /// Authored calls, then code listeners.
    UiEvent<> onClick;

    void onPointerClick(const PointerEvent& e) override;

    static void describe(TypeBuilder<Button>& t);
};

}  // namespace sl
