// A box collider: `size` along the object's axes around `center`.
#pragma once

#include "engine/physics/collider.h"

namespace sl {

class BoxCollider : public Collider {
public:
    /// Full edge lengths in object space; negative values count as their magnitude.
    Vec3 size{1, 1, 1};

    LocalShape localShape(Vec3 scale) const override;
    static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace sl
