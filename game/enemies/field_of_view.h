// An enemy's vision cone. It searches every 0.03 s for the player inside a
// sector in front of it (tested against walls) and reports to its enemy, and
// every frame after the start it rebuilds a flat fan mesh of the sector clipped
// by walls, bisecting the edges between neighbouring rays that disagree so the
// mesh follows wall corners with few rays. A drone's cone looks down.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/query_types.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/enemies/cone_fan.h"
#include "game/enemies/view_cast.h"

namespace sl {
class Collider;
class PhysicsWorld;
}  // namespace sl

namespace sl::game {

class EnnemiePatrol;

class FieldOfView : public Component {
public:
    /// Reach of the cone, units.
    float viewRadius = 10.0f;
    /// Full opening angle of the sector, degrees.
    float viewAngle = 90.0f;
    LayerMask targetMask = 0;
    /// Layers that block sight and clip the mesh.
    LayerMask obstacleMask = 0;
    /// Receives the reports; its `IsGameStart` gates the drawing.
    Ref<EnnemiePatrol> ennemieEvent;
    /// Targets seen by the latest scan.
    std::vector<Ref<Transform>> visibleTargets;
    /// Drawing rays per degree.
    float meshResolution = 0.5f;
    /// Bisection steps per edge.
    int edgeResolveIterations = 6;
    /// Hit distance difference of neighbouring rays that counts as an edge.
    float edgeDstThreshold = 0.5f;
    /// Outer vertices are pushed this far along the local forward axis.
    float maskCutawayDst = 0.1f;
    Ref<MeshFilter> viewMeshFilter;
    /// Looks down: search sphere 8 times larger, angle from the down axis.
    bool isDrone = false;
    /// Search permission, set every frame by the enemy from the cone's
    /// visibility on screen.
    bool canFind = false;

    void FindVisibleTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    /// Direction of a heading; a local one adds the cone's own yaw first.
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    /// Writes a fan into `mesh`: the apex at the local origin, then every
    /// outline point in the cone's local space pushed `cutaway` along local
    /// forward, and one triangle per neighbouring pair, facing up. The
    /// vectors after `cutaway` are scratch buffers kept by the caller.
    static void fillFanMesh(Mesh& mesh, const std::vector<Vec3>& worldPoints,
                            const Mat4& worldToLocal, float cutaway, std::vector<Vec3>& vertices,
                            std::vector<Vec3>& normals, std::vector<int>& triangles);

    /// The generated mesh, named "View Mesh" (null before the start step).
    const Mesh* viewMesh() const { return viewMesh_.get(); }
    /// Rays cast by the last DrawFieldOfView, edge bisection included.
    int lastRayCount() const { return lastRays_; }

    static void describe(TypeBuilder<FieldOfView>& t);

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

private:
    Routine FindTargetsWithDelay(float delay);
    void report(Transform* t);
    ConeShape shape() const;

    std::shared_ptr<Mesh> viewMesh_;
    RoutineId searchRoutine_ = 0;
    int lastRays_ = 0;
    // Kept between scans so a scan does not allocate.
    std::vector<Collider*> overlaps_;
};

}  // namespace sl::game
