// Capsule collider shape.
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace sl {

LocalShape capsuleShape(Vec3 center, float radius, float height, int axis, Vec3 s) {
    LocalShape l;
    l.type = ShapeType::Capsule;
    l.offset = scale(center, s);
    l.axis = axis;
    // Any axis other than 0 or 2 is treated as y here, without a warning.
    float along = axis == 0 ? s.x : (axis == 2 ? s.z : s.y);
    float across = axis == 0 ? maxAbs(s.y, s.z) : (axis == 2 ? maxAbs(s.x, s.y) : maxAbs(s.x, s.z));
    l.radius = std::fabs(radius) * across;
    // The caps count towards the height, so the radius comes off each half: height 2 and radius
    // 0.5 at scale 1 leave 0.5. With x scaled by 3 the radius is 1.5, and 1 - 1.5 clamps to 0, a
    // sphere.
    l.halfSegment = std::max(0.0f, std::fabs(height * along) * 0.5f - l.radius);
    return l;
}

LocalShape CapsuleCollider::localShape(Vec3 s) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        // The flag is never reset here, so a later change to another bad direction is not logged.
        if (!warned_) {
            warned_ = true;
            logLine("CapsuleCollider on '" + object().path() + "': direction " +
                    std::to_string(direction) + " is not 0, 1 or 2; using 1 (y)");
        }
        axis = 1;
    }
    return capsuleShape(center, radius, height, axis, s);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeBase(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace sl
