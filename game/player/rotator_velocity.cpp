// The spinner's turn, its push and the hand-over of the player's control.
#include "game/player/rotator_velocity.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/player/player_movement.h"

namespace sl::game {

// Spins the obstacle each physics step and, while a player is caught, pushes and spins him too. A
// contact with the player stores his transform and controller, then starts a routine that takes
// his movement away, waits, gives it back and clears both references, which ends the push.
void RotatorVelocity::onPhysicsStep() {
    transform().rotate(Vec3::up(), kSpinDegrees, Space::Self);
    Transform* caughtPlayer = target.get();
    CharacterController* controller = ch.get();
    if (!caughtPlayer || !controller)
        return;
    const float dt = world().time().deltaTime;
    // Back against the stored facing and down at once: with a level facing the sum is about 1.41
    // long, so he is pushed at about 21 units per second.
    controller->move((-forward - Vec3::up()) * kPush * dt);
    caughtPlayer->rotate(Vec3::up(), kPlayerSpinDegrees, Space::Self);
}

void RotatorVelocity::onContactEnter(const Contact& contact) {
    Object& other = contact.otherObject();
    if (!other.compareTag("PLayer"))
        return;
    logLine("Heyyyyy");
    // Stored at the touch because the spinner keeps turning; read each step, it would swing the
    // push around.
    forward = transform().forward();
    target = &other.transform();
    p = other.getComponent<PlayerMovement>();
    if (PlayerMovement* movement = p.get())
        movement->PlayBrawling();
    ch = other.getComponent<CharacterController>();
    if (AudioSource* sound = audio.get())
        sound->play();
    startRoutine(Release(p));
}

Routine RotatorVelocity::Release(Ref<PlayerMovement> movement) {
    if (PlayerMovement* m = movement.get())
        m->setEnabled(false);
    co_await WaitSeconds{kHoldSeconds};
    if (AudioSource* sound = audio.get())
        sound->stop();
    if (PlayerMovement* m = movement.get())
        m->setEnabled(true);
    target.reset();
    ch.reset();
}

}  // namespace sl::game
