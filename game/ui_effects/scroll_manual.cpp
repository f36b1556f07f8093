// The sliding list.
#include "game/ui_effects/scroll_manual.h"

#include <algorithm>

#include "engine/core/component_registry.h"

namespace sl::game {

// Each enable puts the list at its right end, then a routine moves it left in timed steps and
// leaves it there.
void ScrollManual::describe(TypeBuilder<ScrollManual>& t) {
    t.field("scrollRect", &ScrollManual::scrollRect).field("hight", &ScrollManual::hight);
}

void ScrollManual::onEnable() {
    if (ScrollRect* s = scrollRect.get())
        s->setNormalizedPosition({1, hight});
    startRoutine(Slide());
}

Routine ScrollManual::Slide() {
    float a = 1;
    for (int i = 0; i < 11; ++i) {
        a -= 0.1f;
        co_await WaitSeconds{0.04f};
        // The eleventh step would leave the list one step past its left
        // end, with a gap before the first item (the view does not spring
        // back): it stops at the end instead.
        if (ScrollRect* s = scrollRect.get())
            s->setNormalizedPosition({std::max(a, 0.0f), hight});
    }
}

}  // namespace sl::game
