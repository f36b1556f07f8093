// The player's targeting and kills: each frame after all movement it looks for
// an enemy within the equipped weapon's reach, locks it and attacks it by
// itself with auto-focus on (the kill button starts the attack otherwise); the
// attack animation calls back KillEvent, which hands the victim to the enemy
// death effect. It also keeps a weapon equipped and turns laser and spike hits
// into the loss of the level.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/query_types.h"
#include "game/common/shared_flags.h"
#include "game/common/weopen_type.h"

namespace sl::game {

class EnnemiePatrol;
class PlayerMovement;

/// On the player's root beside `PlayerMovement`.
///
/// One attack at a time: `Kill` starts the weapon's attack animation unless an
/// attack is running. An attack ends with the victim's removal, or without one
/// when it found nobody (a hit with no target, a projectile that breaks on a
/// wall or arrives without touching, a throw with nothing in the hand, the
/// player switched off mid-attack); either way the next attack may start.
/// Nothing attacks, and no hazard kills, once the level is won.
class PlayerEvents : public Component {
public:
    /// Radius of the sphere that finds candidates.
    float range = 3;
    /// The current target enemy, or none.
    Ref<Transform> target;
    /// Layers of the enemies' colliders.
    LayerMask targetMask = layerBit(9);
    /// The player model's state machine; receives the attack triggers.
    Ref<Animator> anim;
    /// Lock and attack automatically.
    bool AutoFocuse = true;
    /// From the settings; nothing reads it.
    bool vibration = false;
    /// Shown on a spike death.
    Ref<Object> BloodObj;
    /// Largest distance between the player's and the enemy's positions at
    /// which the enemy can be taken.
    float RangeWeopen = 3;
    /// Layers that block the line of sight of long-reach weapons.
    LayerMask obstacleMask = layerBit(10);
    /// Targeting runs only while it is enabled.
    Ref<PlayerMovement> playerMovement;
    /// Radius of this frame's query.
    float r = 0;
    /// Shown on a laser death.
    Ref<Object> LazerParticle;

    /// The equipped weapon kind, shared by the whole program.
    static inline WeopenType& weopenType = SharedFlags::weopenType;
    /// Set every frame a target is locked (the first-kill message clears it).
    static inline bool& canKill = SharedFlags::canKill;

    /// The name of the default weapon in the catalogue.
    static constexpr std::string_view kDefaultWeopen = "Knife1";

    // Event handlers.
    void VerifeLevel(bool b);
    /// Starts the equipped weapon's attack, unless one is running or the level is won.
    void Kill();
    void GetSettingData(float speed, float ennemydetect, bool autofocuse, bool vibration);
    void DeathWithLaser();
    void DeathWithSpike();
    void GameWin();
    void EnnemieDown(EnnemiePatrol* obj);

    /// Finishes an attack: removes `t` (a projectile's victim) or, for none,
    /// the current target, 0.1 s from now. With nobody to remove the attack
    /// simply ends.
    void KillEvent(Transform* t);
    /// An attack ended without a removal (a projectile that missed, a throw
    /// with nothing to throw): attacks may start again.
    void AttackEnded();
    /// Turns toward the target by the fraction `f` of the way, about the
    /// vertical axis only.
    void LookTotarget(float f);

    bool attacking() const { return isStartKilling; }
    /// An attack is in progress, or its animation still holds walking off.
    bool attackRunning() const;
    bool announced() const { return canSendEvent; }
    bool won() const { return isWin_; }

    static void describe(TypeBuilder<PlayerEvents>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    /// 0.3 s after enable: the default weapon if none is in use yet.
    Routine VerifWeopen();
    /// Clears the target 0.5 s from now.
    Routine SlowTime();
    /// Hands the victim to the death effect and switches it off after `t` s.
    Routine DesactivateEnnemy(Ref<Object> obj, float t);
    Routine BloodThenLoss();

    /// "Knife1" in use, saved, and announced on `useSkin`.
    void equipDefaultWeopen();
    void setReach(WeopenType kind);
    /// Step 3 of the late step: true while the lock holds (no search then).
    bool holdLock();
    void search();
    bool levelWon() const;

    bool isBonuceLevel = false;
    WeopenType weopen = WeopenType::none;
    bool canSendEvent = false;
    bool isStartKilling = false;
    bool isWin_ = false;
};

}  // namespace sl::game
