// Sphere collider shape.
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/component_registry.h"

namespace sl {

LocalShape SphereCollider::localShape(Vec3 s) const {
    LocalShape l;
    l.type = ShapeType::Sphere;
    l.offset = scale(center, s);
    // One factor for all axes keeps the shape a sphere under uneven scale: radius -0.5 with scale
    // (1, 3, 2) gives 1.5.
    l.radius = std::fabs(radius) * maxAbs(s.x, s.y, s.z);
    return l;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeBase(t);
    t.field("radius", &SphereCollider::radius);
}

}  // namespace sl
