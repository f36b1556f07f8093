// A capsule collider: a cylinder with half-sphere ends along one of the
// object's axes, `height` long in all.
#pragma once

#include "engine/physics/collider.h"

namespace sl {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    /// End to end, caps included; below 2 * radius the capsule is a sphere.
    float height = 2.0f;
    /// The axis it lies along: 0 x, 1 y, 2 z. Other values are read as 1 (logged once).
    int direction = 1;

    LocalShape localShape(Vec3 scale) const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    mutable bool warned_ = false;
};

/// Capsule along `axis` for an object of scale s: radius scaled by the larger
/// of the two other scale components, height by the axis's.
LocalShape capsuleShape(Vec3 center, float radius, float height, int axis, Vec3 s);

}  // namespace sl
