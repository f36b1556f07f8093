// Walks the player under the on-screen joystick and turns him to face the way
// he walks; holds the victory facing after a win, stops for good after a loss,
// and switches far enemies' animation and drawing off to save work.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/joystick.h"
#include "engine/physics/character_controller.h"

namespace sl::game {

class PlayerEvents;
class EnnemiePatrol;

/// On the player's root beside the capsule controller and `PlayerEvents`.
///
/// The walking speed does not depend on how far the stick is tilted: any tilt
/// walks at `playerSpeed`; only the animation parameter "speed" follows the
/// tilt (it is also frame-time dependent, and the animation states are tuned to
/// that). While auto-focus holds an enemy locked the stick still walks the
/// player but does not turn him.
class PlayerMovement : public Component {
public:
    /// Only its `AutoFocuse` flag is read here.
    Ref<PlayerEvents> playerEvents;
    Ref<CharacterController> controller;
    /// Fall step; only its vertical component is ever written.
    Vec3 playerVelocity;
    /// The controller's grounded state as read at the start of this frame.
    bool groundedPlayer = false;
    /// Units per second; 8 again on every enable, else the settings' speed.
    float playerSpeed = 8;
    /// The player model's state machine (float parameter "speed").
    Ref<Animator> anim;
    /// The knocked-about timeline.
    Ref<TimelinePlayer> Brawling;
    /// Turn factor per frame toward the stick direction, used clamped to [0, 1].
    float speedRotation = 0.25f;
    Ref<Joystick> js;
    /// Every patrolling enemy of the scene, collected at start.
    std::vector<Ref<EnnemiePatrol>> allennemies;

    /// Enemies farther than this from the player neither animate nor draw.
    static constexpr float kDrawDistance = 22;
    /// Seconds between two passes of the far-enemy culling.
    static constexpr float kCullPeriod = 0.1f;

    // Event handlers.
    void ChangeTarget(Transform* t, float raduis);
    void GetSettingData(float speed, float ennemydetect, bool autofocuse, bool vibration);
    void GameWin();
    void GameLoose();

    /// Turns toward a horizontal unit direction by `speedRotation`, unless an
    /// enemy is locked by auto-focus (the targeting turns the player then).
    void LockOnTarget(Vec3 direction);
    /// Plays the knocked-about timeline (the spinning obstacle calls it).
    void PlayBrawling();

    bool enemyLocked() const { return ennemiisTarget; }
    bool won() const { return isWin; }

    static void describe(TypeBuilder<PlayerMovement>& t);

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    /// Every kCullPeriod seconds: enemies within kDrawDistance animate and draw,
    /// the others do not. One instance runs from each enable on.
    Routine CHangeEnnemieState();
    void cullFarEnemies();
    bool victoryPose();

    float gravityValue = 0;
    bool ennemiisTarget = false;
    Ref<Transform> switchTarget;
    bool isWin = false;
    RoutineId culling_ = 0;
};

}  // namespace sl::game
