// A flying coin.
#include "game/enemies/money.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::game {

void Money::describe(TypeBuilder<Money>& t) {
    t.field("target", &Money::target).field("speed", &Money::speed);
}

void Money::onEnable() {
    // The lookup runs on each enable and replaces whatever target was authored, with null if no
    // player is found.
    Object* player = world().findWithTag("PLayer");
    target = player ? &player->transform() : nullptr;
}

void Money::onStart() {
    startRoutine(WaitToFollow());
}

Routine Money::WaitToFollow() {
    co_await WaitSeconds{1.0f};
    canFollow_ = true;
}

void Money::onUpdate() {
    if (!canFollow_)
        return;
    // Without a player to fly to, the coin stays where it fell.
    Transform* t = target.get();
    if (!t)
        return;
    // Added per frame and not scaled by the frame time: 60 frames add 1.2 units per second.
    speed += 0.02f;
    Transform& self = transform();
    const Vec3 to = t->position() - self.position();
    // Tested before the move, so a coin already within half a unit is destroyed without taking
    // another step.
    if (to.length() <= 0.5f) {
        HitTarget();
        return;
    }
    self.translate(to.normalized() * speed * world().time().deltaTime, Space::World);
    self.lookAt(*t);
}

void Money::HitTarget() {
    world().destroy(object());
}

}  // namespace sl::game
