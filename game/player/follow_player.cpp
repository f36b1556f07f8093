// The pet's trailing.
#include "game/player/follow_player.h"

#include "engine/core/world.h"

namespace sl::game {

// Once the second started here has passed, each frame steps the pet along the line to its offset
// spot. The speed field carries over between frames and drops to 0 on arrival, so the next
// departure builds it up afresh.
void FollowPlayer::onStart() {
    startRoutine(WaitToFollow());
}

Routine FollowPlayer::WaitToFollow() {
    co_await WaitSeconds{1};
    canFollow = true;
}

void FollowPlayer::HitTarget() {
    world().destroy(object());
}

void FollowPlayer::onUpdate() {
    Transform* followed = target.get();
    if (!canFollow || !followed)
        return;
    const Vec3 aim = followed->position() + offset;
    const Vec3 toAim = aim - transform().position();
    const float d = toAim.length();
    if (d <= kArrived) {
        if (Animator* a = anim.get())
            a->setEnabled(true);
        speed = 0;
        return;
    }
    // The floors lift only a slower pet: 6 units behind at speed 0, it jumps to 10, skips the
    // second test and moves at 10.02 after the per-frame increment.
    if (d > 5 && speed <= 10)
        speed = 10;
    if (d > 3 && speed <= 5)
        speed = 5;
    speed += 0.02f;
    if (Animator* a = anim.get())
        a->setEnabled(false);
    transform().setPosition(transform().position() +
                            toAim / d * (speed * world().time().deltaTime));
    transform().lookAt(followed->position());
}

}  // namespace sl::game
