// Marks on the field what ended the level, for the moment before the loss
// panel comes in: the guard whose cone saw the player, or the laser or spikes
// that hit him, turn a strong red and pulse. The cause is read as the loss
// panel reads it (`LossReading`). Only drawing changes; the loss is the game
// controller's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"
#include "game/common/loss_reading.h"
#include "game/common/named_enum.h"

namespace sl::game {

class EnnemiePatrol;

enum class Culprit : std::int32_t { guard, laser, spikes };
SL_GAME_ENUM_NAMES(Culprit, "guard", "laser", "spikes")

/// On a guard (with `patrol`) or on a hazard's root (beside its trigger).
class CulpritHighlight : public Component {
public:
    Culprit culprit = Culprit::guard;
    /// A guard's patrol: it is the culprit when it was counting down on the
    /// player as the level was lost.
    Ref<EnnemiePatrol> patrol;
    /// Drawn in `color` while marked: the cone, a ring.
    std::vector<Ref<Renderer>> glow;
    /// Shown while marked and pulsing in scale across the floor.
    Ref<Object> ring;
    Color color = Color(1.0f, 0.08f, 0.05f, 0.9f);
    /// Pulses a second, in real time (the game's time stands still).
    float pulseRate = 2.5f;
    /// How far the ring's scale swings above its own.
    float pulse = 0.3f;
    /// How near the player's position must come to a hazard's trigger for
    /// the hazard to count as the one that hit him (his own radius and a bit).
    float touchMargin = 0.45f;

    bool marked() const { return marked_; }

    static void describe(TypeBuilder<CulpritHighlight>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void GameLoose();
    void DeathWithLaser();
    void DeathWithSpike();
    void GetPlayer(Transform* p);

    void hazardDeath(LossKind kind);
    /// The cause this object stands for.
    LossKind kind() const;
    /// Marks or clears this object once the loss is heard, by the cause read.
    void settle();
    /// This guard was counting down on the player.
    bool spotting() const;
    /// The player stands in this object's trigger, and in no other of its
    /// kind more than in this one.
    bool touchesPlayer() const;
    /// Within `touchMargin` of the player across the floor: his distance to
    /// the trigger's edge (0 inside) and to its centre.
    bool reach(float& edge, float& centre) const;
    void mark(bool on);
    void draw();

    Ref<Transform> player_;
    LossReading reading_;
    bool wasSpotting_ = false;
    bool touched_ = false;
    bool marked_ = false;
    std::vector<MaterialPropertyBlock> saved_;
    Vec3 ringScale_{1, 1, 1};
    bool ringWasActive_ = false;
};

}  // namespace sl::game
