// The player model's side of the attacks: the handlers that the attack and walk
// clips call at their hit, release and footstep frames, the throws and shots
// that launch projectiles, and the hands shown with a weapon.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/weopen_type.h"

namespace sl::game {

class PlayerEvents;
class PlayerMovement;

/// On the player model (the root's child with the model's state machine).
///
/// A melee handler stops walking and asks `PlayerEvents` to take its target at
/// once; every clip whose handler stops walking calls `EnableMvt` at its end.
/// Throws and shots launch a projectile and leave walking on.
///
/// The model faces where the root faces: its own rotation is put back to none
/// in every late step, so only the root (turned by walking and targeting)
/// decides the facing.
class CharacterAnimation : public Component {
public:
    /// Shown while a weapon is in use and at a bare-hands kill.
    Ref<Object> Hands;
    Ref<PlayerEvents> playerEvents;
    /// Footsteps.
    Ref<AudioSource> audio;
    /// The held disc-type weapon; the skin applier shows one of its children.
    Ref<Object> DiscObject;
    /// Throw templates, one per held model of the same name.
    Ref<Object> Disc1;
    Ref<Object> Disc2;
    Ref<Object> Disc3;
    Ref<Object> Spear;
    Ref<Object> Shield_CaptainAmerica;
    Ref<PlayerMovement> playerMvt;
    /// Shot templates of the `ironman` and `gogo` weapons.
    Ref<Object> IronmanBullet;
    Ref<Object> GogoBullet;
    /// The equipped kind as last seen, to notice changes.
    WeopenType weopenType = WeopenType::none;
    Ref<Transform> IronmanShootPos;
    Ref<Transform> GogoShootPos;

    /// Seconds the held disc stays hidden after a throw.
    static constexpr float kRearm = 0.3f;

    // Animation handlers.
    void Killevent();
    void KnifeKill();
    void BucherShoot();
    void DiscKill();
    void IronManshoot();
    void GogoShoot();
    void EnableMvt();
    void DisableMvt();
    void ActivateHands();
    void DisableHands();
    void WalkSound();

    // Event handler.
    void GameWin();

    /// The throw template for a held model's name; none for other names.
    Object* throwTemplate(std::string_view model) const;

    static void describe(TypeBuilder<CharacterAnimation>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    Routine Rearm();
    void meleeKill();
    void shoot(const Ref<Object>& bullet, const Ref<Transform>& muzzle);
    void launch(const Object& projectile, Vec3 at);
    void applyHandsRule();

    /// A throw hid the held disc and it is not back in the hand yet.
    bool rearming_ = false;
};

}  // namespace sl::game
