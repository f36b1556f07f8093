// A soft round shadow on the ground under an object (characters, coins): the
// window's renderer draws a dark disc with a blurred edge at the object's
// position, below everything translucent. Headless runs keep the component
// but draw nothing. Live shadows join the world's BlobShadowSet.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/math/vec3.h"

namespace sl {

class BlobShadow : public Component {
public:
    /// Radius of the disc in world units.
    float radius = 0.5f;
    /// Darkness at the centre, 0 (none) to 1 (black); clamped when drawn.
    float strength = 0.45f;
    /// Where the disc lies relative to the object's position, in world axes
    /// (the ground under a character whose origin is at its feet: zero).
    Vec3 offset{};

    /// The centre of the disc in world space.
    Vec3 groundPoint() const;

    static void describe(TypeBuilder<BlobShadow>& t) {
        t.field("radius", &BlobShadow::radius)
            .field("strength", &BlobShadow::strength)
            .field("offset", &BlobShadow::offset);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sl
