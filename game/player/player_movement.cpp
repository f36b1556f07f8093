// The player's walking, facing, victory pose and far-enemy culling.
#include "game/player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/player/player_events.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Each update runs in a fixed order: the victory pose, which skips everything else, then the lock
// check, the grounded state, the animation value, the walking step with its turn, and last the
// fall. Events set what that update reads: canKill sets the lock that blocks turning, the settings
// replace the speed, a win raises isWin and a loss disables the component. Apart from this, a
// repeating routine culls the enemies that onStart collected.
void PlayerMovement::describe(TypeBuilder<PlayerMovement>& t) {
    t.field("playerEvents", &PlayerMovement::playerEvents)
        .field("controller", &PlayerMovement::controller)
        .field("playerVelocity", &PlayerMovement::playerVelocity)
        .field("groundedPlayer", &PlayerMovement::groundedPlayer)
        .field("playerSpeed", &PlayerMovement::playerSpeed)
        .field("gravityValue", &PlayerMovement::gravityValue)
        .field("anim", &PlayerMovement::anim)
        .field("ennemiisTarget", &PlayerMovement::ennemiisTarget)
        .field("Brawling", &PlayerMovement::Brawling)
        .field("speedRotation", &PlayerMovement::speedRotation)
        .field("js", &PlayerMovement::js)
        .field("allennemies", &PlayerMovement::allennemies)
        .field("switchTarget", &PlayerMovement::switchTarget)
        .field("isWin", &PlayerMovement::isWin)
        .handler("PlayBrawling", &PlayerMovement::PlayBrawling);
}

void PlayerMovement::onCreate() {
    gravityValue = -9.81f;
}

void PlayerMovement::onEnable() {
    EventController::canKill.join(*this, &PlayerMovement::ChangeTarget);
    EventController::sendSettingData.join(*this, &PlayerMovement::GetSettingData);
    EventController::gameWin.join(*this, &PlayerMovement::GameWin);
    EventController::gameLoose.join(*this, &PlayerMovement::GameLoose);
    playerSpeed = 8;
    // Every enable, not only the first: a teleport switches the player off,
    // which stops the routine, and far enemies must stay culled afterwards.
    if (culling_)
        stopRoutine(culling_);
    culling_ = startRoutine(CHangeEnnemieState());
}

// The culling routine is not stopped here; onEnable stops a previous one through culling_ before
// starting the next, so two never run side by side.
void PlayerMovement::onDisable() {
    EventController::canKill.leave(*this, &PlayerMovement::ChangeTarget);
    EventController::sendSettingData.leave(*this, &PlayerMovement::GetSettingData);
    EventController::gameWin.leave(*this, &PlayerMovement::GameWin);
    EventController::gameLoose.leave(*this, &PlayerMovement::GameLoose);
}

void PlayerMovement::onStart() {
    allennemies.clear();
    for (EnnemiePatrol* enemy : world().findObjectsOfType<EnnemiePatrol>(true))
        allennemies.emplace_back(enemy);
}

void PlayerMovement::ChangeTarget(Transform* t, float /*raduis*/) {
    switchTarget = t;
    if (!t) {
        // Withdrawing the target always frees the turning. With auto-focus off, a new target is
        // stored but does not set the flag, so the stick can go on turning the player.
        ennemiisTarget = false;
    } else if (const PlayerEvents* events = playerEvents.get(); events && events->AutoFocuse) {
        ennemiisTarget = true;
    }
}

void PlayerMovement::GetSettingData(float speed, float /*ennemydetect*/, bool /*autofocuse*/,
                                    bool /*vibration*/) {
    playerSpeed = speed;
}

void PlayerMovement::GameWin() {
    // The component stays enabled after a win, since victoryPose has to run from onUpdate.
    isWin = true;
}

void PlayerMovement::GameLoose() {
    // Disabling also halts PlayerEvents' targeting, which tests enabled() on this component every
    // late step.
    setEnabled(false);
}

bool PlayerMovement::victoryPose() {
    // Either source is enough: the event seen by this component or the shared win state.
    if (!isWin && !Singleton::levelWon())
        return false;
    transform().setRotation(Quat::euler(0, 180, 0));
    if (Animator* a = anim.get())
        a->setFloat("speed", 0);
    return true;
}

void PlayerMovement::onUpdate() {
    if (victoryPose())
        return;
    const Transform* locked = switchTarget.get();
    // A target can be switched off without a null canKill being raised, so the lock is tested
    // every frame; otherwise the player could stay unable to turn.
    if (!locked || !locked->object().activeInHierarchy())
        ennemiisTarget = false;

    CharacterController* cc = controller.get();
    // Read before this frame's moves; without a controller the player counts as not grounded.
    groundedPlayer = cc && cc->isGrounded();
    if (groundedPlayer && playerVelocity.y < 0)
        playerVelocity.y = 0;

    const Joystick* stick = js.get();
    const Vec3 input = stick ? Vec3{stick->horizontal(), 0, stick->vertical()} : Vec3{};
    const bool released = input == Vec3::zero();
    const Time& time = world().time();
    // At 60 frames per second and speed 8, a full tilt gives about 0.13 and a half tilt about
    // 0.07.
    if (Animator* a = anim.get())
        a->setFloat("speed", std::abs(input.length() * time.deltaTime * playerSpeed));
    const Vec3 direction = input.normalized();
    if (released) {
        if (Animator* a = anim.get())
            a->speed = 1;
    } else {
        if (cc)
            cc->move(direction * time.smoothDeltaTime * playerSpeed);
        // Skips the turn once the player already faces the stick direction.
        if (transform().forward().normalized() != direction)
            LockOnTarget(direction);
    }

    if (!groundedPlayer && cc) {
        // Assigned, not accumulated, so the fall does not accelerate. The value is already a
        // distance for this frame, about 0.16 units down at 60 frames per second, which is why the
        // move takes no further time factor.
        playerVelocity.y = gravityValue * time.deltaTime;
        cc->move(playerVelocity);
    }
}

void PlayerMovement::LockOnTarget(Vec3 direction) {
    if (ennemiisTarget)
        return;
    const float t = std::clamp(speedRotation, 0.0f, 1.0f);
    const Vec3 forward = transform().forward();
    Vec3 toward = direction;
    // A stick pointing straight back would blend along the current facing line
    // only: below half-way the player never turns, at half-way the blend is
    // zero. Swing through the player's right side instead.
    const float side = forward.x * direction.z - forward.z * direction.x;
    // A side near zero means both directions lie on one line, and a negative dot means they are
    // opposed. With t at 0.25, facing (0,0,1) and the stick at (0,0,-1), toward becomes (1,0,0)
    // and the new forward is (0.25,0,0.75), about 18 degrees to the right. Above one half the
    // plain blend already points backward, so it needs no detour.
    if (t <= 0.5f && dot(forward, direction) < 0 && std::abs(side) < 1e-3f)
        toward = Vec3{forward.z, 0, -forward.x};
    transform().setForward(forward + (toward - forward) * t);
}

void PlayerMovement::PlayBrawling() {
    if (TimelinePlayer* timeline = Brawling.get())
        timeline->play();
}

Routine PlayerMovement::CHangeEnnemieState() {
    while (true) {
        // Waiting first puts the first pass 0.1 s after the enable, and the wait is also what
        // hands control back in this endless loop.
        co_await WaitSeconds{kCullPeriod};
        cullFarEnemies();
    }
}

void PlayerMovement::cullFarEnemies() {
    const Vec3 here = transform().position();
    for (const Ref<EnnemiePatrol>& entry : allennemies) {
        EnnemiePatrol* enemy = entry.get();
        // The list is filled once in onStart, so an entry may have lost its enemy since.
        if (!enemy)
            continue;
        Object& o = enemy->object();
        // Only animators and the renderer are switched, never the object, so culling does not
        // deactivate the enemy itself. An enemy at exactly 22 units still counts as near.
        const bool near = distance(here, o.transform().position()) <= kDrawDistance;
        if (Animator* own = o.getComponent<Animator>())
            own->setEnabled(near);
        if (SkinnedMeshRenderer* body = o.getComponentInChildren<SkinnedMeshRenderer>(true))
            body->setEnabled(near);
        if (Animator* first = o.getComponentInChildren<Animator>(true))
            first->setEnabled(near);
    }
}

}  // namespace sl::game
