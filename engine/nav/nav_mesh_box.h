// A solid box for the navigation bake, on a static object: its top is
// walkable ground, its inside and sides are not.
#pragma once

#include "engine/core/component.h"
#include "engine/nav/nav_mesh_input.h"

namespace sl {

/// `center` and `size` are in the object's space, so the box follows the
/// object's position, rotation and scale at bake time. Only boxes on static
/// objects are baked; moving ones are ignored.
class NavMeshBox : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    int area = 0;

    /// The box in world space.
    NavBox worldBox() const;

    static void describe(TypeBuilder<NavMeshBox>& t);
};

}  // namespace sl
