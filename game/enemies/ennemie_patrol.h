// One ordinary enemy: stands until the game starts, then walks its patrol
// route waypoint by waypoint. Its vision cone reports after every scan; a
// player seen for the whole detection time is attacked and the level lost.
// Switched off after the start (killed), it reports its death on the bus and
// marks its route as without walker.
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "game/enemies/enemy_diffuclty.h"
#include "game/enemies/pathe.h"

namespace sl::game {

class FieldOfView;

class EnnemiePatrol : public Component {
public:
    /// Index of the current waypoint in the route's `Points`.
    int indexPoint = 0;
    /// Matched against a route's `idEnnemie`; negative marks a reserve enemy.
    int EnnemieId = 0;
    /// Waypoint being walked to; none means stand.
    Ref<Transform> target;
    /// The player while he has chosen this enemy as his target.
    Ref<Transform> targetPlayer;
    /// Float "speed", trigger "angry".
    Ref<Animator> anim;
    /// Marker shown while the player targets this enemy.
    Ref<Object> ParticulePortal;
    /// While set and targeted, the enemy stops and turns to face the player.
    bool focuseToPlayer = false;
    /// The route walked, shared with the path controller once it hands one
    /// over; a reserve enemy starts with its own authored record.
    std::shared_ptr<Pathe> pathe = std::make_shared<Pathe>();
    /// How long the player must stay seen before the attack.
    float timeTodetect = 0.5f;
    /// The cone's latest report: the seen player, or none.
    Ref<Transform> _DetectPlayer;
    /// Body and hands, tinted with `MaterialColor`.
    Ref<Renderer> BodyRendered;
    Ref<Renderer> HandLeftRendere;
    Ref<Renderer> HandRightRendere;
    /// The cone's search component.
    Ref<FieldOfView> view;
    /// The game-start event has been heard.
    bool IsGameStart = false;
    /// The cone's visible mesh object.
    Ref<Object> Field;
    /// The renderer of the cone mesh.
    Ref<Renderer> FiedlRender;
    /// Marker under the enemy, shown at game start.
    Ref<Object> PortalDown;
    /// The enemy's colour; the killer hands it to the corpse.
    Color MaterialColor = Color(0.85f, 0.2f, 0.2f, 1.0f);
    /// Pause 3 seconds at every waypoint.
    bool IsTask = false;
    /// Walking speed, units per second.
    float speed = 2.0f;
    EnemyDiffuclty enemyDiffuclty = EnemyDiffuclty::None;

    // --- Event handlers ---
    void SetPoints(Pathe* p);
    void ChangeTarget(Transform* t, float f);
    void GetSettingData(float speed, float ennemydetect, bool autofocuse, bool vibration);
    void GetPlayer(Transform* p);
    void GameStart(bool b);

    /// Called by the cone after every scan with the seen player, or null.
    void DetectPlayer(Transform* t);

    void ToNextPoint();
    void LockOnTarget();
    void SetupMaterial();
    void ValidateDetected();
    /// Switches this enemy off without reporting a death (the level has
    /// ended under it): no `ennemieDown`, the route stays alive.
    void StandDown();

    /// The player, as `setPlayer` delivered it.
    Transform* player() const { return player_.get(); }
    /// A waypoint pause or a detection countdown is running.
    bool startEneum() const { return startEneum_; }
    bool startDetect() const { return startDetect_; }
    bool isStopping() const { return isStopping_; }

    static void describe(TypeBuilder<EnnemiePatrol>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    Routine VerifPointDistance();
    Routine WaitingTask();
    Routine WaitingDiePlayer(float time);
    Routine SwitchViewState();
    void stopRoutineIfAny(RoutineId& id);
    void advanceIndex();

    Ref<Transform> player_;
    bool isStopping_ = false;
    bool startEneum_ = false;
    bool startDetect_ = false;
    bool standingDown_ = false;
    RoutineId verifRoutine_ = 0;
    RoutineId dieRoutine_ = 0;
    RoutineId switchRoutine_ = 0;
    RoutineId taskRoutine_ = 0;
};

}  // namespace sl::game
