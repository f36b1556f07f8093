// What a player sees and hears on the frame a blow lands: the kill sound, a
// burst where the victim stands, and the victim flashed white and squashed
// until it is taken away. It only shows: who dies and when the corpse comes
// stay the targeting's rules.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"

namespace sl::game {

/// On the player's root beside `PlayerEvents`, which calls `Hit` for every
/// victim at the hit frame of a blow or the contact of a projectile.
class KillHitEffect : public Component {
public:
    /// Plays the kill sound.
    Ref<AudioSource> audio;
    /// Copied at the victim's feet; it ends itself (`HitBurst`).
    Ref<Object> Burst;
    /// The victim's drawn parts take this colour while flashed.
    Color flashColor = Color(1, 1, 1, 1);
    /// The victim's figure (its child of this name) is scaled by this.
    Vec3 squash{1.25f, 0.7f, 1.25f};
    /// Seconds of game time the flash lasts; longer than the 0.1 s before the
    /// victim is taken away, so it holds to the end.
    float flashSeconds = 0.2f;

    /// The name of the victim's child that carries its figure.
    static constexpr std::string_view kFigure = "Rig";

    /// Shows the blow on `victim`. A victim already switched off shows nothing.
    void Hit(Transform& victim);
    /// The victim is flashed now.
    bool flashing(const Object& victim) const;

    static void describe(TypeBuilder<KillHitEffect>& t);

protected:
    void onDisable() override;

private:
    struct Flash {
        Ref<Object> victim;
        Ref<Transform> figure;
        Vec3 scale;
        std::vector<Ref<Renderer>> renderers;
        std::vector<MaterialPropertyBlock> blocks;
    };

    Routine EndFlash(Ref<Object> victim);
    void startFlash(Object& victim);
    static void restore(Flash& f);

    std::vector<Flash> flashes_;
};

}  // namespace sl::game
