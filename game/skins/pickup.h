// An item lying in a level: it turns about its own forward axis, and the
// player who touches it wears its item for the rest of the level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/catalogue/skin.h"

namespace sl::game {

/// Carried by an object tagged "pickup"; the player's SkinSelected reads it.
class Pickup : public Component {
public:
    /// Degrees per frame.
    float RotateSpeed = 2;
    /// The item given: a record of its own, not a catalogue entry.
    Skin thisskin;
    /// Switched on when the pickup goes (optional).
    Ref<Object> PowerUp;

    static void describe(TypeBuilder<Pickup>& t) {
        t.field("RotateSpeed", &Pickup::RotateSpeed)
            .field("thisskin", &Pickup::thisskin)
            .field("PowerUp", &Pickup::PowerUp);
    }

protected:
    void onUpdate() override { transform().rotate(Vec3::forward(), RotateSpeed); }
    void onDisable() override {
        if (Object* p = PowerUp.get())
            p->setActive(true);
    }
};

}  // namespace sl::game
