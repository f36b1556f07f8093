// The praise typewriter.
#include "game/ui_effects/great_job_text.h"

#include "engine/core/component_registry.h"
#include "game/common/object_helpers.h"

namespace sl::game {

// Empties the text, then adds the letters of `great` one by one, waiting before each, so the text
// starts out blank.
void GreatJobText::describe(TypeBuilder<GreatJobText>& t) {
    t.field("text", &GreatJobText::text);
}

Routine GreatJobText::Type() {
    showText(text, "");
    for (char c : great) {
        co_await WaitSeconds{0.1f};
        // Looked up after each wait, as the text may be gone.
        if (Text* t = text.get())
            t->text += c;
    }
}

}  // namespace sl::game
