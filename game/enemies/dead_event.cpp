// A corpse.
#include "game/enemies/dead_event.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/enemies/create_money.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/level/level_manager.h"

namespace sl::game {

namespace {

void showNamed(const std::vector<Ref<Object>>& items, const std::string& name) {
    if (name.empty())
        return;
    for (const Ref<Object>& item : items) {
        if (item && item->name() == name) {
            item->setActive(true);
            return;
        }
    }
}

}  // namespace

void DeadEvent::describe(TypeBuilder<DeadEvent>& t) {
    t.field("rb", &DeadEvent::rb)
        .field("UP", &DeadEvent::UP)
        .field("Down", &DeadEvent::Down)
        .field("createMoney", &DeadEvent::createMoney)
        .field("hats", &DeadEvent::hats)
        .field("glasses", &DeadEvent::glasses);
}

void DeadEvent::SetColor(Color c) {
    if (UP) {
        if (Material* m = UP->material(0))
            m->setColor(c);
    }
    if (Down) {
        if (Material* m = Down->material(1))
            m->setColor(c);
    }
}

void DeadEvent::onStart() {
    speed_ = static_cast<float>(world().random().range(20, 40));
    LevelManager* level = LevelManager::_instance.get();
    if (createMoney && level && level->hasLevel() && level->thislevel.IsBonuceLevel)
        createMoney->setEnabled(true);
    startRoutine(Freeze());
    SetupSkin();
}

Routine DeadEvent::Freeze() {
    co_await WaitSeconds{2.0f};
    if (rb)
        rb->isKinematic = true;
}

void DeadEvent::SetupSkin() {
    EnnemieDeathController* controller = EnnemieDeathController::_instance.get();
    if (!controller)
        return;
    showNamed(hats, controller->hat);
    showNamed(glasses, controller->glasses);
    controller->hat.clear();
    controller->glasses.clear();
}

void DeadEvent::onUpdate() {
    if (rb)
        rb->addForce(-transform().up() * speed_, ForceMode::Acceleration);
}

}  // namespace sl::game
