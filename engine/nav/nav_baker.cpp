// Recast pipeline for a single-tile mesh: rasterise surfaces, filter, carve
// the inside of solids, erode by the agent radius, partition into regions and
// build the polygon and detail meshes Detour loads.
#include "engine/nav/nav_baker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sl::nav_detail {

// Turns triangles and oriented solid boxes into the binary data of one Detour tile. bakeTileData
// drives the work: the settings are checked, the surfaces go into a Soup, and Recast turns that
// into a compact heightfield on which carveSolids clears cells. Later stages each read the result
// of the one before, so their order is fixed, and the first failure ends the bake with a message
// in error. The resulting bytes come from Detour's allocator, so they are released with dtFree and
// not delete.
void NavTileData::Free::operator()(unsigned char* p) const {
    dtFree(p);
}

namespace {

// Larger grids cost more memory than any of our levels should need.
constexpr long kMaxCells = 2048L * 2048L;
// Regions below this size merge into a neighbour, in square units.
constexpr float kMergeRegionArea = 10.0f;

class RecastContext : public rcContext {
public:
    RecastContext() : rcContext(true) {}
    const std::string& firstError() const { return firstError_; }

protected:
    // Keeps the earliest error and ignores later ones, so the message built by fail() in
    // bakeTileData names what went wrong first.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError_.empty())
            firstError_.assign(msg, len);
    }

private:
    std::string firstError_;
};

// This and the next four deleters let unique_ptr hand objects back to Recast's own free functions,
// so an early return in bakeTileData releases whatever was built so far.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Both limits are inclusive; NaN and infinities fail.
bool inRange(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

// Rejects settings before any arithmetic uses them: the lower limits on cellSize and cellHeight
// keep later divisions away from zero. Only the first bad value is reported.
bool checkSettings(const NavBuildSettings& s, std::string& error) {
    struct Check {
        const char* name;
        float value, lo, hi;
    };
    const Check checks[] = {
        {"cellSize", s.cellSize, 0.01f, 10.0f},
        {"cellHeight", s.cellHeight, 0.01f, 10.0f},
        {"agentRadius", s.agentRadius, 0.0f, 50.0f},
        {"agentHeight", s.agentHeight, 0.01f, 100.0f},
        {"maxClimb", s.maxClimb, 0.0f, 100.0f},
        {"maxSlope", s.maxSlope, 0.0f, 89.9f},
        {"minRegionArea", s.minRegionArea, 0.0f, 1e6f},
    };
    for (const Check& c : checks) {
        if (!inRange(c.value, c.lo, c.hi)) {
            error = std::string(c.name) + " must be between " + num(c.lo) + " and " + num(c.hi) +
                    " (got " + num(c.value) + ")";
            return false;
        }
    }
    // Recast's compact spans store clearance in 8 bits, capped at 255, so a taller agent could not
    // be represented. A height of 3 with cellHeight 0.01 needs about 300 cells and is refused;
    // 0.02 needs about 150 and passes.
    if (std::ceil(s.agentHeight / s.cellHeight) > 250.0f) {
        error = "agentHeight is more than 250 cells of cellHeight; raise cellHeight";
        return false;
    }
    return true;
}

// Zero half extents are accepted. The rotation need not be unit length, only long enough to
// normalise, which gatherSoup does afterwards.
bool validBox(const NavBox& b) {
    return isFinite(b.center) && isFinite(b.halfExtents) && b.halfExtents.x >= 0 &&
           b.halfExtents.y >= 0 && b.halfExtents.z >= 0 && std::isfinite(b.rotation.x) &&
           std::isfinite(b.rotation.y) && std::isfinite(b.rotation.z) &&
           std::isfinite(b.rotation.w) && dot(b.rotation, b.rotation) > 1e-6f;
}

// Triangles for Recast, with each one's Recast area: our area + 1 when the
// slope allows walking, RC_NULL_AREA otherwise (Recast's 0 means unwalkable).
struct Soup {
    // Three floats per vertex, three indices per triangle and one area per triangle; areas must
    // stay in step with tris.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Must be set before the first addTriangle, which compares against it.
    float walkableCos = 0;

    int addVertex(Vec3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3) - 1;
    }
    Vec3 vertex(int i) const { return {verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]}; }
    // Winding decides which side counts as the top: (0,0,0), (0,0,1), (1,0,0) has normal +y and
    // can be walkable, while the reverse order cannot. Triangles with almost no area are marked
    // unwalkable before the division by len. Unwalkable ones are still added, because they block
    // space.
    void addTriangle(int a, int b, int c, int area) {
        tris.insert(tris.end(), {a, b, c});
        Vec3 n = cross(vertex(b) - vertex(a), vertex(c) - vertex(a));
        float len = n.length();
        bool walkable = len > 1e-12f && n.y / len > walkableCos;
        areas.push_back(walkable ? static_cast<unsigned char>(area + 1) : RC_NULL_AREA);
    }
};

void addBoxFaces(Soup& soup, const NavBox& box) {
    Vec3 c[8];
    box.corners(c);
    // Taken before the corners are added, so it is the soup index of c[0].
    int base = static_cast<int>(soup.verts.size() / 3);
    for (const Vec3& v : c)
        soup.addVertex(v);
    for (int axis = 0; axis < 3; ++axis) {
        // Corner numbers are used as bit masks, one bit per box axis, so box.corners must fill c
        // in that order. For axis 1, side 1: u = 4, v = 1, s = 2, giving the face 2, 6, 7, 3.
        int u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            int s = side ? (1 << axis) : 0;
            int q[4] = {s, s | u, s | u | v, s | v};
            Vec3 faceCenter = (c[q[0]] + c[q[2]]) * 0.5f;
            Vec3 n = cross(c[q[1]] - c[q[0]], c[q[2]] - c[q[0]]);
            // Swapping two opposite corners reverses the winding so the normal points out of the
            // box; otherwise addTriangle could take a top face for a ceiling.
            if (dot(n, faceCenter - box.center) < 0)
                std::swap(q[1], q[3]);
            soup.addTriangle(base + q[0], base + q[1], base + q[2], box.area);
            soup.addTriangle(base + q[0], base + q[2], base + q[3], box.area);
        }
    }
}

// An area out of range becomes 0, not the nearest valid one. The counter is shared by triangles
// and boxes so that gatherSoup logs one summary.
int clampArea(int area, int& badAreas) {
    if (area >= 0 && area < kNavAreaCount)
        return area;
    ++badAreas;
    return 0;
}

// Broken triangle data fails the bake, while a bad box is only skipped and counted. Accepted boxes
// go both into the soup as faces and into solids, as normalised copies, for carveSolids.
bool gatherSoup(const NavMeshInput& input, Soup& soup, std::vector<NavBox>& solids,
                std::string& error) {
    if (input.indices.size() % 3 != 0) {
        error = "index count " + std::to_string(input.indices.size()) + " is not a multiple of 3";
        return false;
    }
    const int nv = static_cast<int>(input.vertices.size());
    for (int i = 0; i < nv; ++i) {
        if (!isFinite(input.vertices[i])) {
            error = "vertex " + std::to_string(i) + " is not a finite position";
            return false;
        }
        // Input vertices enter the empty soup first and in order, so the input's indices stay
        // valid in it; box corners follow.
        soup.addVertex(input.vertices[i]);
    }
    int badAreas = 0;
    const int nt = static_cast<int>(input.indices.size() / 3);
    for (int t = 0; t < nt; ++t) {
        const int* idx = &input.indices[t * 3];
        for (int k = 0; k < 3; ++k) {
            // Must come before addTriangle, which reads the vertices through these indices.
            if (idx[k] < 0 || idx[k] >= nv) {
                error = "triangle " + std::to_string(t) + " refers to vertex " +
                        std::to_string(idx[k]) + " of " + std::to_string(nv);
                return false;
            }
        }
        // triangleAreas may be shorter than the triangle list; triangles past its end get area 0.
        int area = t < static_cast<int>(input.triangleAreas.size()) ? input.triangleAreas[t] : 0;
        soup.addTriangle(idx[0], idx[1], idx[2], clampArea(area, badAreas));
    }
    int badBoxes = 0;
    for (const NavBox& box : input.solids) {
        if (!validBox(box)) {
            ++badBoxes;
            continue;
        }
        NavBox b = box;
        // Rotating a vector with Quat is only correct for unit quaternions.
        b.rotation = box.rotation.normalized();
        b.area = clampArea(box.area, badAreas);
        addBoxFaces(soup, b);
        solids.push_back(b);
    }
    if (badAreas > 0) {
        logLine("nav: " + std::to_string(badAreas) +
                " triangles or boxes name an area outside 0..15; they use area 0");
    }
    if (badBoxes > 0) {
        logLine("nav: skipped " + std::to_string(badBoxes) +
                " solid boxes with a non-finite or negative size or rotation");
    }
    if (soup.tris.empty()) {
        error = "the input has no surfaces";
        return false;
    }
    return true;
}

// Marks the floor inside each solid unwalkable. Recast sees only surfaces, so
// without this the floor under a box with room above it stays walkable.
// Spans at the box's own top are kept; the erosion that follows keeps the
// agent radius away from the cut.
void carveSolids(rcCompactHeightfield& chf, const std::vector<NavBox>& solids) {
    const float cs = chf.cs, ch = chf.ch;
    for (const NavBox& box : solids) {
        Vec3 c[8];
        box.corners(c);
        Vec3 lo = c[0], hi = c[0];
        for (const Vec3& v : c) {
            lo = min(lo, v);
            hi = max(hi, v);
        }
        // Cell range under the box's bounds, clamped to the grid. With lo.x 1.3 from the grid edge
        // and cells of 0.5, floor(2.6) gives column 2. chf.height counts cells along z, not
        // upwards.
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x - chf.bmin[0]) / cs)));
        int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((hi.x - chf.bmin[0]) / cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo.z - chf.bmin[2]) / cs)));
        int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((hi.z - chf.bmin[2]) / cs)));
        Quat inv = box.rotation.inverse();
        const Vec3 h = box.halfExtents;
        // Local height band to clear, from two cells below the underside to one cell below the
        // top. With h.y = 1 and ch = 0.2 it runs from -1.4 to 0.8, so a floor at the underside is
        // cut and the top face at 1 survives.
        const float bottom = -h.y - 2.0f * ch, top = h.y - ch;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const rcCompactCell& cell = chf.cells[x + z * chf.width];
                for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA)
                        continue;
                    // Centre of the cell in x and z, at the span's floor height.
                    Vec3 p{chf.bmin[0] + (x + 0.5f) * cs, chf.bmin[1] + chf.spans[i].y * ch,
                           chf.bmin[2] + (z + 0.5f) * cs};
                    Vec3 l = inv * (p - box.center);
                    // Tested in the box's own axes, since a turned box covers only part of its
                    // bounds. Only the cell centre counts.
                    if (std::fabs(l.x) < h.x && std::fabs(l.z) < h.z && l.y > bottom && l.y < top) {
                        chf.areas[i] = RC_NULL_AREA;
                    }
                }
            }
        }
    }
}

}  // namespace

// out is emptied first and filled only at the very end, so a failed bake leaves it empty. error is
// written only on failure.
bool bakeTileData(const NavMeshInput& input, const NavBuildSettings& s, NavTileData& out,
                  std::string& error) {
    out = NavTileData{};
    if (!checkSettings(s, error))
        return false;

    Soup soup;
    soup.walkableCos = std::cos(s.maxSlope * kDeg2Rad);
    std::vector<NavBox> solids;
    if (!gatherSoup(input, soup, solids, error))
        return false;

    const int nv = static_cast<int>(soup.verts.size() / 3);
    const int nt = static_cast<int>(soup.tris.size() / 3);
    float bmin[3], bmax[3];
    rcCalcBounds(soup.verts.data(), nv, bmin, bmax);
    // Recast reports a surface at the top of the cell it falls in. With the
    // grid half a cell off the multiples of cellHeight, a floor at such a
    // multiple (the usual authored case) reads exactly half a cell high, which
    // the output shift below takes back; other heights are off by at most half.
    const float halfCell = 0.5f * s.cellHeight;
    // With cellHeight 0.2 and a lowest point of 0, the grid starts at -0.1; a floor at 0 falls in
    // the first cell, reads 0.1 and is shifted back to 0.
    bmin[1] = std::floor(bmin[1] / s.cellHeight) * s.cellHeight - halfCell;
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &w, &h);
    if (w < 1 || h < 1) {
        error = "the input is narrower than one cell";
        return false;
    }
    if (static_cast<long>(w) * h > kMaxCells) {
        error = "the input spans " + std::to_string(w) + " x " + std::to_string(h) +
                " cells; raise cellSize";
        return false;
    }
    // Recast clamps span heights at this limit, which would flatten higher surfaces. The 300 spare
    // cells exceed the 250 that checkSettings allows for the agent.
    if ((bmax[1] - bmin[1]) / s.cellHeight > RC_SPAN_MAX_HEIGHT - 300) {
        error = "the input is too tall for cellHeight " + num(s.cellHeight);
        return false;
    }

    // Height and radius round up and climb rounds down, so rounding never lets the agent through a
    // tighter space or up a higher step. With cellHeight 0.25, a height of 1.8 becomes 8 cells and
    // a climb of 0.6 becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    const float cellArea = s.cellSize * s.cellSize;

    RecastContext ctx;
    auto fail = [&](const char* step) {
        error = std::string(step) + " failed";
        if (!ctx.firstError().empty())
            error += ": " + ctx.firstError();
        return false;
    };

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    {
        // The inner scope frees the full heightfield once the compact one is built from it.
        std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
        if (!hf || !chf)
            return fail("allocation");
        if (!rcCreateHeightfield(&ctx, *hf, w, h, bmin, bmax, s.cellSize, s.cellHeight)) {
            return fail("heightfield");
        }
        if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nv, soup.tris.data(), soup.areas.data(),
                                  nt, *hf, walkableClimb)) {
            return fail("rasterisation");
        }
        // This filter can turn spans walkable, so it runs before the two that remove ledges and
        // low clearances and can then reject those spans too.
        rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);
        if (!rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf)) {
            return fail("compact heightfield");
        }
    }
    carveSolids(*chf, solids);
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf))
        return fail("erosion");
    if (!rcBuildDistanceField(&ctx, *chf))
        return fail("distance field");
    // No border cells are needed for a lone tile. Areas are converted to cell counts: with
    // cellSize 0.5 a cell covers 0.25, so the merge limit of 10 becomes 40 cells.
    if (!rcBuildRegions(&ctx, *chf, 0, static_cast<int>(s.minRegionArea / cellArea),
                        static_cast<int>(kMergeRegionArea / cellArea))) {
        return fail("regions");
    }

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh)
        return fail("allocation");
    // Outlines may stray 1.3 cells from the raw border, and the 12-unit edge limit becomes cells:
    // 24 at cellSize 0.5.
    if (!rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / s.cellSize), *cset)) {
        return fail("contours");
    }
    if (!rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh))
        return fail("polygon mesh");
    // An empty mesh is not an error to Recast, so it gets its own message here.
    if (pmesh->npolys == 0) {
        error = "no walkable surface is left (check slopes, agent size and solids)";
        return false;
    }
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, s.cellSize * 6.0f, s.cellHeight, *dmesh)) {
        return fail("detail mesh");
    }

    // Detour's default filter rejects polygons without flags: flag n marks area n.
    for (int i = 0; i < pmesh->npolys; ++i) {
        int area = pmesh->areas[i];
        // Undoes the + 1 from addTriangle: Recast area 4 becomes 3 with flag 8. Flags have 16
        // bits, so area 15 is the highest that fits.
        int ours = (area >= 1 && area <= kNavAreaCount) ? area - 1 : 0;
        pmesh->areas[i] = static_cast<unsigned char>(ours);
        pmesh->flags[i] = static_cast<unsigned short>(1u << ours);
    }

    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= halfCell;

    dtNavMeshCreateParams params;
    // Fields not set below stay zero, which means no off-mesh connections and tile position 0, 0.
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's size in world units, not the cell counts used above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon vertices are cell counts from bmin, so lowering the bounds lowers them. Detail
    // vertices hold absolute heights and were shifted above; both must move by the same amount.
    params.bmin[1] -= halfCell;
    params.bmax[1] -= halfCell;
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour could not build the tile data";
        return false;
    }
    // Takes ownership of Detour's buffer, which holds its own copy of the mesh data, so the Recast
    // objects can be freed on return.
    out.bytes.reset(data);
    out.size = size;
    out.polygonCount = pmesh->npolys;
    return true;
}

}  // namespace sl::nav_detail
