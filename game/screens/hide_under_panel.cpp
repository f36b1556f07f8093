// The message that leaves under a panel.
#include "game/screens/hide_under_panel.h"

namespace sl::game {

void HideUnderPanel::describe(TypeBuilder<HideUnderPanel>& t) {
    t.field("panel", &HideUnderPanel::panel);
}

void HideUnderPanel::onUpdate() {
    if (const Object* p = panel.get(); p && p->activeInHierarchy())
        object().setActive(false);
}

}  // namespace sl::game
