// A corpse: takes the killed enemy's colour, hat and glasses, sinks under a
// downward acceleration, freezes after 2 seconds and, in bonus levels, throws
// coins.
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

    float speed_ = 0.0f;
};

}  // namespace sl::game
