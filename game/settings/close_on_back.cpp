// The back key pressing a screen's close button.
#include "game/settings/close_on_back.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"

namespace sl::game {

void CloseOnBack::describe(TypeBuilder<CloseOnBack>& t) {
    t.field("buttons", &CloseOnBack::buttons);
}

void CloseOnBack::onEnable() {
    if (InputSystem* input = world().system<InputSystem>())
        input->backHandler = Handler{this};
}

void CloseOnBack::onDisable() {
    InputSystem* input = world().system<InputSystem>();
    if (!input)
        return;
    if (const Handler* held = input->backHandler.target<Handler>(); held && held->owner == this)
        input->backHandler = nullptr;
}

bool CloseOnBack::closeOnBack() {
    for (const Ref<Button>& ref : buttons) {
        Button* button = ref.get();
        if (button && button->object().activeInHierarchy() && button->isInteractable()) {
            button->onClick.invoke();
            return true;
        }
    }
    // No way out shown at this moment (the scene fading out): the key is
    // still taken, as quitting would drop what the player was doing.
    return true;
}

}  // namespace sl::game
