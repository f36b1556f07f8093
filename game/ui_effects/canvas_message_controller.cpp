// The first-kill tutorial.
#include "game/ui_effects/canvas_message_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "game/common/event_controller.h"
#include "game/common/object_helpers.h"

namespace sl::game {

void CanvasMessageController::describe(TypeBuilder<CanvasMessageController>& t) {
    t.field("MessagePanel", &CanvasMessageController::MessagePanel)
        .field("GreatJob", &CanvasMessageController::GreatJob);
}

void CanvasMessageController::onEnable() {
    locked_ = false;
    EventController::canKill.join(*this, &CanvasMessageController::OnCanKill);
}

void CanvasMessageController::onDisable() {
    EventController::canKill.leave(*this, &CanvasMessageController::OnCanKill);
}

void CanvasMessageController::OnCanKill(Transform* target, float /*reach*/) {
    if (target)
        locked_ = true;
}

void CanvasMessageController::onUpdate() {
    if (isFirstKill)
        return;
    if (locked_) {
        setActiveIfAlive(MessagePanel, true);
        world().setTimeScale(0);
    }
    const InputSystem* input = world().system<InputSystem>();
    const Object* panel = MessagePanel.get();
    if (input && input->pointerReleasedThisFrame() && panel && panel->activeSelf()) {
        world().setTimeScale(1);
        setActiveIfAlive(MessagePanel, false);
        setActiveIfAlive(GreatJob, true);
        isFirstKill = true;
    }
}

}  // namespace sl::game
