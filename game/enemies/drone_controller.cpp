// Stopping a drone at the end of a level.
#include "game/enemies/drone_controller.h"

#include "engine/core/component_registry.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"

namespace sl::game {

void DroneController::describe(TypeBuilder<DroneController>& t) {
    t.field("ennemiePatrol", &DroneController::ennemiePatrol).field("view", &DroneController::view);
}

void DroneController::onEnable() {
    EventController::gameLoose.join(*this, &DroneController::GameLoose);
    EventController::gameWin.join(*this, &DroneController::GameWin);
}

void DroneController::onDisable() {
    EventController::gameLoose.leave(*this, &DroneController::GameLoose);
    EventController::gameWin.leave(*this, &DroneController::GameWin);
}

void DroneController::GameLoose() {
    stopDrone();
}

void DroneController::GameWin() {
    stopDrone();
}

// The level is over: the drone stops without counting as a kill, which could
// otherwise turn a lost level into a win.
void DroneController::stopDrone() {
    if (EnnemiePatrol* e = ennemiePatrol.get(); e && e->enabled())
        e->StandDown();
    if (FieldOfView* v = view.get())
        v->setEnabled(false);
}

}  // namespace sl::game
