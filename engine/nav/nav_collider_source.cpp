// Box colliders to navigation solids.
#include "engine/nav/nav_collider_source.h"

#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"

namespace sl {

namespace {

/// A static object's parts stand with it: a wall marked static at its root
/// keeps its collider on a child block.
bool standsStill(const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) {
        if (p->isStatic())
            return true;
    }
    return false;
}

}  // namespace

void addStaticColliderSource(NavSystem& nav) {
    nav.addGeometrySource([](World& world, NavMeshInput& input) {
        for (BoxCollider* box : world.findObjectsOfType<BoxCollider>()) {
            const Object& o = box->object();
            if (!standsStill(o) || box->isTrigger)
                continue;
            const Transform& t = o.transform();
            Vec3 s = t.lossyScale();
            NavBox solid;
            solid.center = t.transformPoint(box->center);
            solid.halfExtents =
                scale(box->size, Vec3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
            solid.rotation = t.rotation();
            input.addSolid(solid);
        }
    });
}

}  // namespace sl
