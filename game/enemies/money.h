// One coin of a bonus corpse: after a second it flies to the player,
// accelerating every frame, and vanishes on reaching him. It only shows the
// reward; the level pays the coins.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl::game {

class Money : public Component {
public:
    /// The player, found by the tag "PLayer" when enabled.
    Ref<Transform> target;
    /// Start speed, units per second; grows by 0.02 every frame.
    float speed = 0.0f;

    void HitTarget();
    bool canFollow() const { return canFollow_; }

    static void describe(TypeBuilder<Money>& t);

protected:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

private:
    Routine WaitToFollow();

    bool canFollow_ = false;
};

}  // namespace sl::game
