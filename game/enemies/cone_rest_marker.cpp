// The resting cone's outline.
#include "game/enemies/cone_rest_marker.h"

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/scalar.h"
#include "engine/math/vec3.h"
#include "game/enemies/enemy_diffuclty.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"

namespace sl::game {

// Keeps a flat outline of a guard's vision cone showing while the cone itself is off. Each late
// update asks resting() whether to show it, rebuilds the band only if its source shape changed,
// then switches the outline's object on or off. The source is the cone's own fan mesh when that
// has a shape, otherwise a plain sector computed from the cone's radius, angle and cutaway. The
// band mesh is created once and refilled in place.
void ConeRestMarker::describe(TypeBuilder<ConeRestMarker>& t) {
    t.field("patrol", &ConeRestMarker::patrol)
        .field("outline", &ConeRestMarker::outline)
        .field("lineWidth", &ConeRestMarker::lineWidth);
}

const MeshFilter* ConeRestMarker::fanFilter() const {
    const EnnemiePatrol* p = patrol.get();
    const FieldOfView* cone = p ? p->view.get() : nullptr;
    return cone ? cone->viewMeshFilter.get() : nullptr;
}

// A non-null filter implies that the patrol and its view both resolved, which is what lets the
// last line and onLateUpdate dereference them without another check.
bool ConeRestMarker::resting() const {
    const EnnemiePatrol* p = patrol.get();
    const MeshFilter* v = fanFilter();
    if (!p || !v || !p->isLive() || !p->IsGameStart)
        return false;
    // A guard who never sees has no cone to come back.
    if (p->enemyDiffuclty == EnemyDiffuclty::Basic)
        return false;
    if (!v->object().activeSelf())
        return true;
    // Shown but not yet looking: the fan draws nothing until its first look.
    const Mesh* fan = v->sharedMesh();
    return !p->view->enabled() && (!fan || fan->vertexCount() < 3);
}

void ConeRestMarker::onLateUpdate() {
    const bool on = resting();
    if (on) {
        if (!mesh_)
            mesh_ = std::make_shared<Mesh>("Resting View Mesh");
        const Mesh* fan = fanFilter()->sharedMesh();
        if (fan && fan->vertexCount() >= 3) {
            // Pointer and version are both compared, since a different mesh could carry an equal
            // version number.
            if (fan != builtFrom_ || fan->version() != builtVersion_) {
                fillOutline(*mesh_, *fan, lineWidth);
                builtFrom_ = fan;
                // The address of nominal_ serves as the marker for "built from the sector", so the
                // sector is built once and a real fan arriving later still differs and replaces
                // it.
                builtVersion_ = fan->version();
            }
        } else if (builtFrom_ != &nominal_) {
            // Off before it ever looked: the sector as authored, walls aside.
            if (const FieldOfView* cone = patrol->view.get())
                fillSector(nominal_, cone->viewRadius, cone->viewAngle, cone->maskCutawayDst);
            fillOutline(*mesh_, nominal_, lineWidth);
            builtFrom_ = &nominal_;
        }
        if (MeshFilter* o = outline.get(); o && o->sharedMesh() != mesh_.get())
            o->setSharedMesh(mesh_);
    }
    show(on);
}

void ConeRestMarker::onDisable() {
    show(false);
}

void ConeRestMarker::show(bool on) {
    if (MeshFilter* o = outline.get(); o && o->object().activeSelf() != on)
        o->object().setActive(on);
}

void ConeRestMarker::fillSector(Mesh& out, float radius, float angle, float cutaway) {
    constexpr int kSteps = 24;
    std::vector<Vec3> verts{Vec3::zero()};
    std::vector<int> tris;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = (-angle * 0.5f + angle * static_cast<float>(i) / kSteps) * kDeg2Rad;
        verts.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius + cutaway);
        // Vertex 0 is the apex, so rim point i sits at index i + 1; the first triangle, at i = 1,
        // is 0, 1, 2.
        if (i > 0)
            tris.insert(tris.end(), {0, i, i + 1});
    }
    out.clear();
    out.setVertices(std::move(verts));
    (void)out.setTriangles(std::move(tris));
}

void ConeRestMarker::fillOutline(Mesh& out, const Mesh& fan, float width) {
    // Cleared before the fan is read, so `out` must be a different mesh from `fan`.
    out.clear();
    const std::vector<Vec3>& v = fan.vertices();
    const std::vector<int>& tris = fan.triangles(0);
    if (v.size() < 3 || tris.size() < 3)
        return;
    // Which way the fan's triangles wind decides how the band's must.
    const Vec3 faceUp = cross(v[tris[1]] - v[tris[0]], v[tris[2]] - v[tris[0]]);
    const bool upIsPositive = faceUp.y >= 0;

    std::vector<Vec3> verts;
    std::vector<Vec3> normals;
    std::vector<int> indices;
    const size_t n = v.size();
    verts.reserve(n * 4);
    const float half = width * 0.5f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 a = v[i];
        // The modulo closes the loop, joining the last rim point to the apex.
        const Vec3 b = v[(i + 1) % n];
        Vec3 d = b - a;
        d.y = 0;
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        // Coincident points have no direction, and dividing by their length would spoil the quad.
        if (len < 1e-5f)
            continue;
        // Perpendicular to the edge on the floor, half a width long: an edge of (3, 0, 4) with
        // width 0.14 gives (-0.056, 0, 0.042).
        const Vec3 side(-d.z / len * half, 0, d.x / len * half);
        const int first = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a - side, a + side, b + side, b - side});
        normals.insert(normals.end(), 4, Vec3::up());
        int q[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        const Vec3 up = cross(verts[q[1]] - verts[q[0]], verts[q[2]] - verts[q[0]]);
        // Swapping the last two corners of both triangles reverses their winding to match the
        // fan's.
        if ((up.y >= 0) != upIsPositive) {
            std::swap(q[1], q[2]);
            std::swap(q[4], q[5]);
        }
        indices.insert(indices.end(), q, q + 6);
    }
    out.setVertices(std::move(verts));
    (void)out.setNormals(std::move(normals));
    (void)out.setTriangles(std::move(indices));
}

}  // namespace sl::game
