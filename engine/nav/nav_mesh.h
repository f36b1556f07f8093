// A baked navigation mesh (one Detour tile) and the queries game code runs on
// it: the nearest point within a distance and paths between points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_mesh_input.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace sl {

/// The nearest point of the mesh found by a sample.
struct NavHit {
    Vec3 position;
    float distance = 0;  ///< straight-line distance from the sampled point
    int area = 0;
};

enum class NavPathStatus { Complete, Partial, Invalid };

/// A path as a list of corners from start to end. A partial path ends at the
/// reachable point nearest to the goal; an invalid path has no corners.
struct NavPath {
    std::vector<Vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    float length() const;
};

/// Owns one baked mesh. Not copyable or movable: crowds keep a reference.
/// Queries are for the main thread.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes a new mesh from `input`. On success the old mesh is replaced and
    /// generation() changes. On failure the old mesh (if any) stays, the cause
    /// is logged ("nav: bake failed: ...") and kept in lastError().
    [[nodiscard]] bool bake(const NavMeshInput& input, const NavBuildSettings& settings = {});
    /// Drops the mesh; every query then finds nothing.
    void clear();

    bool isBaked() const { return mesh_ != nullptr; }
    const std::string& lastError() const { return lastError_; }
    /// Settings of the current mesh.
    const NavBuildSettings& settings() const { return settings_; }
    /// Changes whenever the mesh is replaced or cleared.
    std::uint32_t generation() const { return generation_; }
    int polygonCount() const { return polygonCount_; }

    /// The point of the mesh nearest to `point` (straight-line distance) among
    /// polygons whose area is in `areaMask`, if one lies within `maxDistance`.
    /// Nothing for a non-finite point, a negative or NaN distance or mask 0.
    std::optional<NavHit> samplePosition(Vec3 point, float maxDistance,
                                         int areaMask = kNavAllAreas) const;

    /// Path between two points, each first moved to the nearest mesh point
    /// within the agent height of the bake. Invalid when either has none.
    NavPath findPath(Vec3 from, Vec3 to, int areaMask = kNavAllAreas) const;
    /// True when a complete path joins the two points.
    bool pathExists(Vec3 from, Vec3 to, int areaMask = kNavAllAreas) const {
        return findPath(from, to, areaMask).status == NavPathStatus::Complete;
    }

    /// Every triangle of the detail mesh, three vertices each (for debug drawing).
    std::vector<Vec3> debugTriangles() const;

private:
    friend class NavCrowd;

    struct Nearest {
        std::uint64_t ref = 0;
        Vec3 position;
        float distance = 0;
        int area = 0;
    };
    std::optional<Nearest> nearest(Vec3 point, float maxDistance, int areaMask) const;
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    const dtNavMeshQuery* detourQuery() const { return query_.get(); }

    struct FreeMesh {
        void operator()(dtNavMesh* p) const;
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* p) const;
    };
    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    NavBuildSettings settings_;
    std::string lastError_;
    std::uint32_t generation_ = 0;
    int polygonCount_ = 0;
};

}  // namespace sl
