// The vision cone.
#include "game/enemies/field_of_view.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_index.h"
#include "game/enemies/ennemie_patrol.h"

namespace sl::game {

namespace {

// Rays of the level's physics, counted for the drawing statistics.
struct PhysicsCast {
    const PhysicsWorld& physics;
    LayerMask mask;
    int rays = 0;
    bool operator()(Vec3 origin, Vec3 dir, float length, Vec3& point, float& dst) {
        ++rays;
        RaycastHit hit;
        if (!physics.raycast(origin, dir, length, mask, &hit))
            return false;
        point = hit.point;
        dst = hit.distance;
        return true;
    }
};

// A fan's rays all start at the apex and end within the reach: what they can
// hit is gathered once per fan.
struct GatheredCast {
    const PhysicsWorld& physics;
    const RayGather& gathered;
    int rays = 0;
    bool operator()(Vec3, Vec3 dir, float length, Vec3& point, float& dst) {
        ++rays;
        RaycastHit hit;
        if (!physics.raycast(gathered, dir, length, &hit))
            return false;
        point = hit.point;
        dst = hit.distance;
        return true;
    }
};

// The buffers a fan is built in. One fan is built at a time, so every cone
// shares them: a few kilobytes that stay in the cache, where a set per cone
// would be streamed through it for every enemy every frame. Kept between
// frames so nothing is allocated.
struct FanScratch {
    RayGather gathered;
    std::vector<Vec3> viewPoints;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<int> triangles;
};

FanScratch& fanScratch() {
    thread_local FanScratch scratch;
    return scratch;
}

}  // namespace

void FieldOfView::describe(TypeBuilder<FieldOfView>& t) {
    t.field("viewRadius", &FieldOfView::viewRadius)
        .field("viewAngle", &FieldOfView::viewAngle)
        .field("targetMask", &FieldOfView::targetMask)
        .field("obstacleMask", &FieldOfView::obstacleMask)
        .field("ennemieEvent", &FieldOfView::ennemieEvent)
        .field("meshResolution", &FieldOfView::meshResolution)
        .field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .field("maskCutawayDst", &FieldOfView::maskCutawayDst)
        .field("viewMeshFilter", &FieldOfView::viewMeshFilter)
        .field("isDrone", &FieldOfView::isDrone)
        .field("canFind", &FieldOfView::canFind);
}

void FieldOfView::onStart() {
    if (!viewMesh_) {
        viewMesh_ = std::make_shared<Mesh>("View Mesh");
        if (viewMeshFilter)
            viewMeshFilter->setSharedMesh(viewMesh_);
    }
}

void FieldOfView::onEnable() {
    searchRoutine_ = startRoutine(FindTargetsWithDelay(0.03f));
}

void FieldOfView::onDisable() {
    // Disabling a component alone does not stop its routines.
    if (searchRoutine_ != 0)
        stopRoutine(searchRoutine_);
    searchRoutine_ = 0;
}

void FieldOfView::onLateUpdate() {
    if (ennemieEvent && ennemieEvent->IsGameStart)
        DrawFieldOfView();
}

Routine FieldOfView::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await WaitSeconds{delay};
        if (canFind)
            FindVisibleTargets();
    }
}

void FieldOfView::report(Transform* t) {
    if (EnnemiePatrol* e = ennemieEvent.get())
        e->DetectPlayer(t);
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    const PhysicsWorld& physics = PhysicsWorld::in(world());
    Transform& self = transform();
    const Vec3 origin = self.position();
    const float searchRadius = isDrone ? viewRadius * 8.0f : viewRadius;
    physics.overlapSphere(origin, searchRadius, targetMask, overlaps_);
    // A drone looks down from above; every other cone looks ahead.
    const Vec3 axis = isDrone ? -self.up() : self.forward();
    for (Collider* c : overlaps_) {
        Transform& t = c->transform();
        const Vec3 to = t.position() - origin;
        const Vec3 dir = to.normalized();
        if (!(angleBetween(axis, dir) < viewAngle / 2))
            continue;
        const float dst = to.length();
        // Only targets within one unit of the reach count, whatever the
        // search sphere; the first one beyond ends the scan.
        if (dst > viewRadius - 1.0f) {
            report(nullptr);
            return;
        }
        if (physics.raycast(origin, dir, dst, obstacleMask)) {
            report(nullptr);
        } else {
            visibleTargets.emplace_back(&t);
            report(&t);
        }
    }
    if (visibleTargets.empty())
        report(nullptr);
}

ConeShape FieldOfView::shape() const {
    const Transform& self = transform();
    return {self.position(), self.eulerAngles().y,  viewAngle,       viewRadius,
            meshResolution,  edgeResolveIterations, edgeDstThreshold};
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
    PhysicsCast cast{PhysicsWorld::in(world()), obstacleMask};
    return fanViewCast(shape(), globalAngle, cast);
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
    PhysicsCast cast{PhysicsWorld::in(world()), obstacleMask};
    return fanFindEdge(shape(), minViewCast, maxViewCast, cast);
}

Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal)
        angleInDegrees += transform().eulerAngles().y;
    return directionFromHeading(angleInDegrees);
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMesh_) {
        viewMesh_ = std::make_shared<Mesh>("View Mesh");
        if (viewMeshFilter)
            viewMeshFilter->setSharedMesh(viewMesh_);
    }
    const PhysicsWorld& physics = PhysicsWorld::in(world());
    const ConeShape cone = shape();
    FanScratch& s = fanScratch();
    physics.gatherRays(cone.origin, cone.viewRadius, obstacleMask, s.gathered);
    GatheredCast cast{physics, s.gathered};
    fanPoints(cone, cast, s.viewPoints);
    lastRays_ = cast.rays;
    fillFanMesh(*viewMesh_, s.viewPoints, transform().worldToLocalMatrix(), maskCutawayDst,
                s.vertices, s.normals, s.triangles);
}

void FieldOfView::fillFanMesh(Mesh& mesh, const std::vector<Vec3>& worldPoints,
                              const Mat4& worldToLocal, float cutaway, std::vector<Vec3>& vertices,
                              std::vector<Vec3>& normals, std::vector<int>& triangles) {
    vertices.clear();
    triangles.clear();
    vertices.push_back(Vec3{});
    for (const Vec3& p : worldPoints)
        vertices.push_back(worldToLocal.transformPoint(p) + Vec3{0.0f, 0.0f, cutaway});
    const int vertexCount = static_cast<int>(vertices.size());
    for (int i = 0; i + 2 < vertexCount; ++i) {
        triangles.push_back(0);
        triangles.push_back(i + 1);
        triangles.push_back(i + 2);
    }
    mesh.clear();
    mesh.setVertices(vertices);
    (void)mesh.setTriangles(triangles);
    // Every ray is level, so the fan is flat: each vertex's normal is world up
    // seen from the cone, which is what recomputing them from the triangles
    // gives, without the sums.
    normals.assign(vertices.size(), worldToLocal.transformVector(Vec3::up()).normalized());
    (void)mesh.setNormals(normals);
}

}  // namespace sl::game
