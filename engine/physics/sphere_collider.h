// A sphere collider of `radius` around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace sl {

class SphereCollider : public Collider {
public:
    /// In object space, scaled by the largest scale component; negative counts as its magnitude.
    float radius = 0.5f;

    LocalShape localShape(Vec3 scale) const override;
    static void describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace sl
