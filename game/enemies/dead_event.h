// A corpse: takes the killed enemy's colour, hat and glasses, lies where the
// victim fell for a moment, then sinks out of sight under a downward
// acceleration before it freezes at 2 seconds; in bonus levels it throws coins.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"

namespace sl::game {

class CreateMoney;

class DeadEvent : public Component {
public:
    Ref<Rigidbody> rb;
    /// Upper and lower half.
    Ref<Renderer> UP;
    Ref<Renderer> Down;
    /// Authored disabled; enabled in bonus levels, which drops the coins.
    Ref<CreateMoney> createMoney;
    /// Head objects, named like the enemies' ones.
    std::vector<Ref<Object>> hats;
    std::vector<Ref<Object>> glasses;
    /// Seconds the body lies still (its body kinematic) before it sinks. The
    /// corpse has no collider, so once released it goes through the floor:
    /// at 20 units/s² and more it is a metre down within 0.35 s, well before
    /// the freeze and the removal at 2 s.
    float lieSeconds = 1.2f;
    /// The body stops moving then (the death controller removes it too).
    static constexpr float kFreezeSeconds = 2.0f;

    /// The upper half's first material and the lower half's second take `c`.
    void SetColor(Color c);
    void SetupSkin();

    /// Sinking acceleration, fixed at the start step.
    float speed() const { return speed_; }

    static void describe(TypeBuilder<DeadEvent>& t);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Routine Freeze();
    Routine Sink();

    float speed_ = 0.0f;
};

}  // namespace sl::game
