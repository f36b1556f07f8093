// The component that asks for a navigation mesh in its scene: the bake
// settings, and floor rectangles of its own (in its object's space).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_mesh_input.h"

namespace sl {

/// A walkable rectangle facing up: centre and size (x, z) in the surface
/// object's space, and its navigation area (0..15).
struct NavFloor {
    Vec3 center;
    Vec2 size{10, 10};
    int area = 0;
    static void describe(RecordBuilder<NavFloor>& b);
};

/// When a scene that holds a live NavMeshSurface is loaded, the navigation
/// system bakes one mesh from the surface's floors, every live NavMeshBox on a
/// static object and the static geometry its geometry sources add, with the
/// first surface's settings. A scene without one has no mesh. A surface that
/// goes live or leaves later (its part of the scene switched on or off) has
/// the mesh baked again at the next physics step from what is live then, so
/// a surface beside the walls of its own part counts those walls.
class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    std::vector<NavFloor> floors;

    NavBuildSettings settings() const;
    /// Adds the floors, placed by this object's transform, to `input`.
    void addGeometry(NavMeshInput& input) const;

    static void describe(TypeBuilder<NavMeshSurface>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sl
