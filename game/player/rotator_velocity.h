// A spinning obstacle: touching it knocks the player away and spins him, plays
// his knocked-about timeline and takes his control for 2 s. It never kills.
// It needs a rigid body and a solid collider on its object for contacts.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"

namespace sl::game {

class PlayerMovement;

class RotatorVelocity : public Component {
public:
    /// The hit sound.
    Ref<AudioSource> audio;

    /// Turn of the spinner and of a caught player per physics step (degrees),
    /// the push (units per second) and how long the player is held.
    static constexpr float kSpinDegrees = 3;
    static constexpr float kPlayerSpinDegrees = 10;
    static constexpr float kPush = 15;
    static constexpr float kHoldSeconds = 2;

    /// The caught player, or none.
    Transform* caught() const { return target.get(); }

    void onContactEnter(const Contact& contact) override;

    static void describe(TypeBuilder<RotatorVelocity>& t) {
        t.field("audio", &RotatorVelocity::audio);
    }

protected:
    void onPhysicsStep() override;

private:
    /// The player's movement off for 2 s of game time, then back on (at speed 8).
    Routine Release(Ref<PlayerMovement> movement);

    Ref<Transform> target;
    Ref<PlayerMovement> p;
    Ref<CharacterController> ch;
    /// The spinner's facing when the player touched it.
    Vec3 forward;
};

}  // namespace sl::game
