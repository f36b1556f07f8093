// A coloured door. Locked, it tells the player which card it needs when he
// comes near; once a card of its colour is taken it slides open whenever he is
// near and closes behind him. It checks twice a second, not every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "game/common/card_type.h"
#include "game/level_objects/particule_card.h"

namespace sl::game {

class DoorController : public Component {
public:
    /// Unlocked; false at level start, and never locked again once set.
    bool HasAcard = false;
    /// The colour that unlocks the door.
    CardType cardType = CardType::red;
    /// The door's state machine; bool parameter "Isopen".
    Ref<Animator> anim;
    /// How near the player must be to open the door or to be told it is locked.
    float raduis = 2;
    /// The solid part that blocks the player while the door is closed.
    Ref<Collider> collider;
    /// One marker per colour.
    std::vector<ParticuleCard> cards;
    /// 1 while the player stands at the locked door and the message is shown.
    std::int32_t IndexDoor = 0;
    /// Index in `cards` of the marker of `cardType`, or -1.
    std::int32_t cardIndex = -1;
    /// The opening sound.
    Ref<AudioSource> audio;

    /// `hasACard`: a card of the door's colour unlocks it and hides the marker.
    void SetCard(CardType _cardType);

    /// Seconds between two proximity checks.
    static constexpr float kCheckInterval = 0.5f;

    static void describe(TypeBuilder<DoorController>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// Forever: the check of the current state, then half a second of game time.
    Routine FindObj();
    /// Unlocked: open (collider off, "Isopen", sound) while the player is near.
    void GetObjs();
    /// Locked: the card-required message once on arrival, once on leaving.
    void GetObjsError();
    /// The player (the object carrying his targeting component) is within `raduis`.
    bool playerNear() const;
    void showMarker(bool shown);
};

}  // namespace sl::game
