// A corpse.
#include "game/enemies/dead_event.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/common/seams.h"
#include "game/enemies/create_money.h"
#include "game/enemies/ennemie_death_controller.h"

namespace sl::game {

namespace {

// Dresses a corpse and times its sinking. The start step draws the downward acceleration, holds
// the body kinematic and starts two timers, one that releases the body and one that freezes it
// again. It also shows the hat and glasses whose names wait in the death controller. The update
// pushes downward every frame, and the kinematic flag decides when that push has an effect.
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
        .field("glasses", &DeadEvent::glasses)
        .field("lieSeconds", &DeadEvent::lieSeconds);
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
    // The upper bound is exclusive, so the acceleration is a whole number from 20 to 39.
    speed_ = static_cast<float>(world().random().range(20, 40));
    const PlayingLevel* level = findLiveImplementer<PlayingLevel>(world());
    if (createMoney && level && level->playingBonusLevel())
        createMoney->setEnabled(true);
    // Without this the body would drop through the floor at once (it has
    // no collider to rest on).
    if (rb)
        rb->isKinematic = true;
    startRoutine(Sink());
    startRoutine(Freeze());
    SetupSkin();
}

Routine DeadEvent::Sink() {
    co_await WaitSeconds{lieSeconds};
    // With the default 1.2 the body sinks for 0.8 seconds; with 2 or more it is not released at
    // all, since the freeze would already be due.
    if (rb && lieSeconds < kFreezeSeconds)
        rb->isKinematic = false;
}

Routine DeadEvent::Freeze() {
    co_await WaitSeconds{kFreezeSeconds};
    if (rb)
        rb->isKinematic = true;
}

void DeadEvent::SetupSkin() {
    EnnemieDeathController* controller = EnnemieDeathController::_instance.get();
    if (!controller)
        return;
    showNamed(hats, controller->hat);
    showNamed(glasses, controller->glasses);
    // The names serve one corpse; left in place, they would also dress the next one.
    controller->hat.clear();
    controller->glasses.clear();
}

void DeadEvent::onUpdate() {
    if (rb)
        rb->addForce(-transform().up() * speed_, ForceMode::Acceleration);
}

}  // namespace sl::game
