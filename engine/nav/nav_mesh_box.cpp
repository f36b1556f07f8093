// NavMeshBox: a static solid box as the bake sees it.
#include "engine/nav/nav_mesh_box.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace sl {

// Converts the local box to world space for the bake, folding the object's scale into the half
// extents. fabs keeps them non-negative under a mirroring scale: size 2 at scale -3 gives 3.
NavBox NavMeshBox::worldBox() const {
    const Transform& t = transform();
    Vec3 s = scale(size, t.lossyScale());
    NavBox box;
    box.center = t.transformPoint(center);
    box.rotation = t.rotation();
    box.halfExtents = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    box.area = area;
    return box;
}

void NavMeshBox::describe(TypeBuilder<NavMeshBox>& t) {
    t.field("center", &NavMeshBox::center)
        .field("size", &NavMeshBox::size)
        .field("area", &NavMeshBox::area);
}

}  // namespace sl
