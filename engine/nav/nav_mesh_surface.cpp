// NavMeshSurface: bake settings and floor rectangles for its scene's mesh.
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"

namespace sl {

// Supplies a bake with its settings and with floor rectangles turned into world-space triangles.
// Enabling or disabling a surface bakes nothing itself; it only marks the change in the NavSystem,
// if the world has one.
void NavFloor::describe(RecordBuilder<NavFloor>& b) {
    b.field("center", &NavFloor::center)
        .field("size", &NavFloor::size)
        .field("area", &NavFloor::area);
}

NavBuildSettings NavMeshSurface::settings() const {
    NavBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.maxClimb = maxClimb;
    s.maxSlope = maxSlope;
    s.cellSize = cellSize;
    return s;
}

void NavMeshSurface::addGeometry(NavMeshInput& input) const {
    const Transform& t = transform();
    for (const NavFloor& f : floors) {
        // The size is a Vec2, so its y is the extent along z: size (10, 4) gives hx = 5 and hz =
        // 2.
        float hx = f.size.x * 0.5f, hz = f.size.y * 0.5f;
        Vec3 a = t.transformPoint(f.center + Vec3{-hx, 0, -hz});
        Vec3 b = t.transformPoint(f.center + Vec3{-hx, 0, hz});
        Vec3 c = t.transformPoint(f.center + Vec3{hx, 0, hz});
        Vec3 d = t.transformPoint(f.center + Vec3{hx, 0, -hz});
        // A mirroring scale flips the winding; a floor always faces up.
        if (cross(b - a, c - a).y < 0)
            std::swap(b, d);
        // Both triangles share the diagonal a-c, so the swap of b and d above reverses the two
        // together. Unscaled and unrotated, a 10 by 4 floor has a cross product with y = 4 * 10 =
        // 40, which faces up.
        input.addTriangle(a, b, c, f.area);
        input.addTriangle(a, c, d, f.area);
    }
}

void NavMeshSurface::onEnable() {
    if (NavSystem* nav = world().system<NavSystem>())
        nav->markSurfacesChanged();
}

void NavMeshSurface::onDisable() {
    if (NavSystem* nav = world().system<NavSystem>())
        nav->markSurfacesChanged();
}

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    t.field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("maxClimb", &NavMeshSurface::maxClimb)
        .field("maxSlope", &NavMeshSurface::maxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("floors", &NavMeshSurface::floors);
}

}  // namespace sl
