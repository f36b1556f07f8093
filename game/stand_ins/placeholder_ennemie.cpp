// The stand-in enemy.
#include "game/stand_ins/placeholder_ennemie.h"

#include "engine/core/object.h"
#include "game/common/event_controller.h"

namespace sl::game {

namespace {

// Walks up through the parents, because an object also goes away when one above it is queued for
// destruction while its own flag is unset.
bool beingDestroyed(const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) {
        if (p->destroyQueued())
            return true;
    }
    return false;
}

}  // namespace

void PlaceholderEnnemie::describe(TypeBuilder<PlaceholderEnnemie>& t) {
    t.field("IsGameStart", &PlaceholderEnnemie::IsGameStart)
        .field("controls", &PlaceholderEnnemie::controls)
        .handler("Down", &PlaceholderEnnemie::Down)
        .handler("SpotPlayer", &PlaceholderEnnemie::SpotPlayer);
}

void PlaceholderEnnemie::onEnable() {
    EventController::gameStart.join(*this, &PlaceholderEnnemie::GameStart);
}

void PlaceholderEnnemie::onDisable() {
    EventController::gameStart.leave(*this, &PlaceholderEnnemie::GameStart);
    // Without this test, unloading the scene after the start would raise `ennemieDown` and count
    // as a kill.
    if (beingDestroyed(object()))
        return;
    showControls(false);
    if (IsGameStart)
        EventController::ennemieDown.raise(nullptr);
}

// A false value also clears the flag, so switching the enemy off afterwards is no kill.
void PlaceholderEnnemie::GameStart(bool b) {
    IsGameStart = b;
    showControls(b);
}

void PlaceholderEnnemie::showControls(bool shown) {
    for (const Ref<Object>& control : controls) {
        if (Object* o = control.get())
            o->setActive(shown);
    }
}

// Raises nothing itself: switching the object off leads to `onDisable`, which hides the controls
// and reports the kill.
void PlaceholderEnnemie::Down() {
    object().setActive(false);
}

void PlaceholderEnnemie::SpotPlayer() {
    if (IsGameStart && isLive())
        EventController::gameLoose.raise();
}

}  // namespace sl::game
