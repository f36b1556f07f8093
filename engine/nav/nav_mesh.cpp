// NavMesh: loads baked tile data into Detour and answers point and path queries.
#include "engine/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_baker.h"

namespace sl {

namespace {

// Builds a Detour mesh and its query object from baked tile data, then answers nearest-point and
// path requests against that pair. bake() assembles both objects in locals and moves them into the
// members only once both are set up, so a failed bake leaves the current mesh in use.
// samplePosition() and findPath() both go through nearest(), which snaps a point onto polygons the
// area mask allows. mesh_ and query_ are set and reset together, so checking mesh_ alone is
// enough.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxPathCorners = 256;

bool isFinitePoint(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Detour selects polygons by 16-bit flags, so the area mask is used directly as the include flags.
// The mask -1 becomes 0xFFFF, and a polygon passes when it shares at least one bit.
dtQueryFilter filterFor(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    filter.setExcludeFlags(0);
    return filter;
}

// Keeps the polygon whose closest point is nearest to `point` in 3D.
class NearestCollector : public dtPolyQuery {
public:
    // Both the query and the point are kept by reference, so they must outlive the collector.
    NearestCollector(const dtNavMeshQuery& query, const float* point)
        : query_(query), point_(point) {}

    // Detour may deliver the candidates in several batches, so the best result lives in members
    // and carries over between calls.
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, &over))) {
                continue;
            }
            float d2 = dtVdistSqr(closest, point_);
            // `found` admits the first candidate whatever its distance, and the strict comparison
            // keeps the earlier polygon on a tie.
            if (!found || d2 < bestSqr) {
                found = true;
                bestSqr = d2;
                bestRef = refs[i];
                bestArea = polys[i]->getArea();
                dtVcopy(bestPos, closest);
            }
        }
    }

    bool found = false;
    float bestSqr = 0;
    dtPolyRef bestRef = 0;
    int bestArea = 0;
    float bestPos[3] = {0, 0, 0};

private:
    const dtNavMeshQuery& query_;
    const float* point_;
};

}  // namespace

// Sums the segments between neighbours, so a path with no corner or one corner has length 0.
// Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        total += distance(corners[i - 1], corners[i]);
    return total;
}

// The deleters are defined here because the header only forward-declares the Detour types, and
// objects from Detour's allocator must go back through its matching free function.
void NavMesh::FreeMesh::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::FreeQuery::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::bake(const NavMeshInput& input, const NavBuildSettings& settings) {
    auto failed = [&](const std::string& why) {
        lastError_ = why;
        logLine("nav: bake failed: " + why);
        return false;
    };
    nav_detail::NavTileData data;
    std::string error;
    if (!nav_detail::bakeTileData(input, settings, data, error))
        return failed(error);

    std::unique_ptr<dtNavMesh, FreeMesh> mesh(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    if (!mesh || !query)
        return failed("out of memory");
    if (dtStatusFailed(mesh->init(data.bytes.get(), data.size, DT_TILE_FREE_DATA))) {
        return failed("Detour rejected the tile data");
    }
    // Release only after init succeeds: until then `data` still frees the bytes on an early
    // return. From here DT_TILE_FREE_DATA makes the mesh free them, even if the query setup below
    // fails.
    data.bytes.release();  // the mesh owns it now
    if (dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        return failed("could not set up the query");
    }
    // The query points into its mesh, so the old query is replaced first, while the old mesh still
    // exists.
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    settings_ = settings;
    polygonCount_ = data.polygonCount;
    lastError_.clear();
    ++generation_;
    return true;
}

// Without a mesh this returns early and leaves the generation alone. The settings and last error
// survive a clear.
void NavMesh::clear() {
    if (!mesh_)
        return;
    query_.reset();
    mesh_.reset();
    polygonCount_ = 0;
    ++generation_;
}

std::optional<NavMesh::Nearest> NavMesh::nearest(Vec3 point, float maxDistance,
                                                 int areaMask) const {
    // Writing the test as !(maxDistance >= 0) also rejects NaN, which a plain `< 0` would let
    // through.
    if (!mesh_ || !isFinitePoint(point) || !(maxDistance >= 0) || (areaMask & 0xFFFF) == 0) {
        return std::nullopt;
    }
    // Search the part of the query box that overlaps the mesh: Detour walks
    // every tile cell the box covers, so a huge box would take forever.
    const float extent = maxDistance;
    // The cast picks Detour's public const overload of getTile. Index 0 suffices because bake()
    // creates a single-tile mesh.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh_).getTile(0);
    const float* meshMin = tile->header->bmin;
    const float* meshMax = tile->header->bmax;
    float boxCenter[3], halfExtents[3];
    for (int i = 0; i < 3; ++i) {
        // Clips the box to the mesh bounds plus a margin of 1. With mesh x from -10 to 10, a point
        // at x = 0 and distance 1000 gives -11..11, while a point at x = 100 and distance 5 gives
        // lo = 95, hi = 11 and finds nothing.
        float lo = std::max((&point.x)[i] - extent, meshMin[i] - 1.0f);
        float hi = std::min((&point.x)[i] + extent, meshMax[i] + 1.0f);
        if (lo > hi)
            return std::nullopt;
        boxCenter[i] = 0.5f * (lo + hi);
        halfExtents[i] = 0.5f * (hi - lo);
    }
    const float center[3] = {point.x, point.y, point.z};
    dtQueryFilter filter = filterFor(areaMask);
    NearestCollector collector(*query_, center);
    query_->queryPolygons(boxCenter, halfExtents, &filter, &collector);
    // The box reaches further at its corners than maxDistance, so the real distance is checked
    // here. With a limit of 2, a point offset by 1.9 in both x and z is about 2.69 away and is
    // refused.
    if (!collector.found || collector.bestSqr > maxDistance * maxDistance)
        return std::nullopt;
    Nearest n;
    n.ref = collector.bestRef;
    n.position = {collector.bestPos[0], collector.bestPos[1], collector.bestPos[2]};
    n.distance = std::sqrt(collector.bestSqr);
    n.area = collector.bestArea;
    return n;
}

std::optional<NavHit> NavMesh::samplePosition(Vec3 point, float maxDistance, int areaMask) const {
    auto n = nearest(point, maxDistance, areaMask);
    if (!n)
        return std::nullopt;
    return NavHit{n->position, n->distance, n->area};
}

NavPath NavMesh::findPath(Vec3 from, Vec3 to, int areaMask) const {
    NavPath result;
    const float snap = settings_.agentHeight;
    auto start = nearest(from, snap, areaMask);
    auto end = nearest(to, snap, areaMask);
    if (!start || !end)
        return result;

    dtQueryFilter filter = filterFor(areaMask);
    const float startPos[3] = {start->position.x, start->position.y, start->position.z};
    float endPos[3] = {end->position.x, end->position.y, end->position.z};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    dtStatus status =
        query_->findPath(static_cast<dtPolyRef>(start->ref), static_cast<dtPolyRef>(end->ref),
                         startPos, endPos, &filter, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return result;

    // The last polygon differs from the goal's when the goal can't be reached or the route was cut
    // off at kMaxPathPolys; either way the path is partial.
    bool partial = polys[count - 1] != static_cast<dtPolyRef>(end->ref) ||
                   dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (polys[count - 1] != static_cast<dtPolyRef>(end->ref)) {
        // End at the reachable point nearest to the goal.
        float closest[3];
        bool over = false;
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], endPos, closest, &over))) {
            dtVcopy(endPos, closest);
        }
    }
    std::vector<float> straight(kMaxPathCorners * 3);
    int corners = 0;
    // Pulls the polygon corridor into a list of turning points, written as three floats per
    // corner.
    status = query_->findStraightPath(startPos, endPos, polys.data(), count, straight.data(),
                                      nullptr, nullptr, &corners, kMaxPathCorners);
    if (dtStatusFailed(status) || corners == 0)
        return result;
    for (int i = 0; i < corners; ++i) {
        result.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    }
    // Set last, so that each early return above leaves the default Invalid status with no corners.
    result.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return result;
}

std::vector<Vec3> NavMesh::debugTriangles() const {
    std::vector<Vec3> out;
    if (!mesh_)
        return out;
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header)
            continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh connections are polygons too, but have no detail triangles to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // A detail index below vertCount names one of the polygon's own vertices;
                    // higher ones continue into the tile's detail vertices. With vertCount 4 and
                    // vertBase 10, index 5 reads detail vertex 10 + 5 - 4 = 11.
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    out.push_back({v[0], v[1], v[2]});
                }
            }
        }
    }
    return out;
}

}  // namespace sl
