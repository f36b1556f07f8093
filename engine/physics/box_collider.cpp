// Box collider shape.
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/component_registry.h"

namespace sl {

LocalShape BoxCollider::localShape(Vec3 s) const {
    LocalShape l;
    l.type = ShapeType::Box;
    l.offset = scale(center, s);
    // Negative sizes and mirroring scales still give non-negative half extents: size.x 2 at s.x -3
    // gives |-6| * 0.5 = 3. A zero scale flattens that axis.
    l.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                     std::fabs(size.z * s.z) * 0.5f};
    return l;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeBase(t);
    t.field("size", &BoxCollider::size);
}

}  // namespace sl
