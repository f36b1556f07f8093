// The title typewriter.
#include "game/ui_effects/title_controller.h"

#include "engine/core/component_registry.h"

namespace sl::game {

// Types `vorlanStrig` into `Title` one character at a time.
void TitleController::describe(TypeBuilder<TitleController>& t) {
    t.field("vorlanStrig", &TitleController::vorlanStrig).field("Title", &TitleController::Title);
}

Routine TitleController::Type() {
    co_await WaitRealSeconds{2.8f};
    // The copy fixes the words for the whole typing, even if the field changes between waits.
    const std::string words = vorlanStrig;
    for (char c : words) {
        if (Text* t = Title.get())
            t->text += c;
        co_await WaitRealSeconds{0.07f};
    }
}

}  // namespace sl::game
