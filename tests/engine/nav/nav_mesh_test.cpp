// NavMesh: baking, failures that leave a clean state, nearest-point sampling
// and paths around solids.
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "tests/engine/nav/nav_scenes.h"

namespace sl {
namespace {

using nav_test::kWallHalfLength;
using nav_test::kWallHalfThickness;
using nav_test::openFloor;
using nav_test::wallScene;

// Bakes small hand-built levels into a NavMesh, then checks the state it reports and the answers
// its queries give. Each test fills its own NavMeshInput from floors, triangles and solid boxes,
// bakes it, and only then samples points or asks for paths. Tests that read log text create the
// LogCapture before the bake whose message they look for. Expected positions carry tolerances,
// because the mesh ends short of real edges by the agent radius plus voxel rounding.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A mesh that has never been baked must still answer queries: even a reach of 100 units finds
// nothing, findPath reports Invalid and the debug triangles are empty.
TEST(NavMeshBake, NoGeometryFailsCleanly) {
    LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.bake(NavMeshInput{}));
    EXPECT_FALSE(mesh.isBaked());
    EXPECT_FALSE(mesh.lastError().empty());
    EXPECT_TRUE(log.contains("nav: bake failed"));
    EXPECT_EQ(mesh.polygonCount(), 0);
    EXPECT_FALSE(mesh.samplePosition({0, 0, 0}, 100.0f));
    EXPECT_EQ(mesh.findPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    EXPECT_TRUE(mesh.debugTriangles().empty());
}

// One mesh is baked from a good scene and then handed every bad input in turn. Each bake must fail
// with its own message while the first mesh, its generation and its query results stay as they
// were.
TEST(NavMeshBake, BadInputIsRejectedAndKeepsThePreviousMesh) {
    struct Case {
        const char* name;
        NavMeshInput input;
        NavBuildSettings settings;
        // A fragment of the message, looked for in both lastError() and the log.
        const char* errorHas;
    };
    NavMeshInput nanVertex = openFloor();
    nanVertex.vertices[1].y = kNaN;
    NavMeshInput badIndex = openFloor();
    badIndex.indices[4] = 99;
    NavMeshInput ragged = openFloor();
    // Dropping one index leaves a count that cannot be split into whole triangles.
    ragged.indices.pop_back();
    NavMeshInput onlyWall;  // a 63 degree ramp: nothing to walk on
    // The quad rises 8 over a run of 4, and atan(8 / 4) is about 63.4 degrees.
    onlyWall.addTriangle({0, 0, 0}, {0, 8, 4}, {4, 8, 4});
    onlyWall.addTriangle({0, 0, 0}, {4, 8, 4}, {4, 0, 0});
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    NavBuildSettings flatSlope;
    flatSlope.maxSlope = 90;
    NavBuildSettings nanRadius;
    nanRadius.agentRadius = kNaN;
    NavBuildSettings hugeGrid;
    hugeGrid.cellSize = 0.01f;  // 20000 x 20000 cells
    // The 200 unit floor matters as much as the tiny cell: 200 / 0.01 gives 20000 cells a side,
    // 400 million in all.
    NavMeshInput wide;
    wide.addFloor({0, 0, 0}, 200, 200);

    const Case cases[] = {
        {"nan vertex", nanVertex, {}, "vertex 1"},
        {"index out of range", badIndex, {}, "refers to vertex 99"},
        {"ragged index list", ragged, {}, "multiple of 3"},
        {"nothing walkable", onlyWall, {}, "no walkable surface"},
        {"zero cell size", openFloor(), zeroCell, "cellSize"},
        {"vertical slope limit", openFloor(), flatSlope, "maxSlope"},
        {"nan radius", openFloor(), nanRadius, "agentRadius"},
        {"grid too large", wide, hugeGrid, "raise cellSize"},
    };
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(wallScene()));
    // Taken after the good bake, so any later change would mean that a failed bake had touched the
    // mesh.
    const auto generation = mesh.generation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a message from an earlier case from satisfying the
        // check.
        LogCapture log;
        EXPECT_FALSE(mesh.bake(c.input, c.settings));
        EXPECT_NE(mesh.lastError().find(c.errorHas), std::string::npos) << mesh.lastError();
        EXPECT_TRUE(log.contains(c.errorHas));
        EXPECT_TRUE(mesh.isBaked());
        EXPECT_EQ(mesh.generation(), generation);
        EXPECT_TRUE(mesh.samplePosition({3, 0, 3}, 0.5f));
    }
}

// Unlike a bad vertex or index, an area number out of range or a NaN box does not fail the bake.
// Each is reported in the log and the floor is still baked, with area 0 read back at the sampled
// point.
TEST(NavMeshBake, BadAreasAndBoxesFallBackWithALogLine) {
    NavMeshInput in = openFloor();
    in.triangleAreas[0] = 40;
    in.addSolid({{0, kNaN, 0}, {1, 1, 1}, Quat::identity()});
    LogCapture log;
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(in));
    EXPECT_TRUE(log.contains("outside 0..15"));
    EXPECT_TRUE(log.contains("skipped 1 solid"));
    auto hit = mesh.samplePosition({-5, 0, -5}, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->area, 0);
}

TEST(NavMeshBake, ClearDropsTheMeshAndChangesGeneration) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(openFloor()));
    EXPECT_GT(mesh.polygonCount(), 0);
    EXPECT_FALSE(mesh.debugTriangles().empty());
    auto generation = mesh.generation();
    mesh.clear();
    EXPECT_FALSE(mesh.isBaked());
    // Clearing counts as a change too, so a generation saved before clear() no longer matches.
    // Only inequality is checked, not which way the number moves.
    EXPECT_NE(mesh.generation(), generation);
    EXPECT_FALSE(mesh.samplePosition({0, 0, 0}, 5.0f));
}

TEST(NavMeshSample, NearestPointWithinDistance) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(wallScene()));
    // The floor ends at x = 10 and the mesh keeps the agent radius (0.5) from
    // the edge, plus up to two cells (0.2) of voxel rounding, so its edge lies
    // at 9.1..9.5. The wall carves z in -0.1..0.1 plus the radius for |x| < 6.
    struct Case {
        const char* name;
        Vec3 point;
        float maxDistance;
        bool found;
        Vec3 expected;
        float tolerance;
    };
    // Most rows come in pairs around one distance. From (12, 0, 2) the mesh edge at 9.1..9.5 is
    // 2.5..2.9 away, so a reach of 3 finds it and 2 does not. From the wall's middle the nearest
    // mesh is at least 0.1 + 0.5 = 0.6 away, so 1 succeeds and 0.3 fails.
    const Case cases[] = {
        {"on the floor", {3, 0, 3}, 0.5f, true, {3, 0, 3}, 0.05f},
        {"above the floor", {3, 1, 3}, 2.0f, true, {3, 0, 3}, 0.05f},
        {"above, out of reach", {3, 1, 3}, 0.9f, false, {}, 0},
        {"beyond the edge", {12, 0, 2}, 3.0f, true, {9.3f, 0, 2}, 0.2f},
        {"beyond the edge, out of reach", {12, 0, 2}, 2.0f, false, {}, 0},
        {"inside the wall", {2, 0, 0}, 1.0f, true, {2, 0, 0.6f}, 0.25f},
        {"inside the wall, out of reach", {2, 0, 0}, 0.3f, false, {}, 0},
        {"zero distance off the mesh", {3, 0.5f, 3}, 0.0f, false, {}, 0},
        {"negative distance", {3, 0, 3}, -1.0f, false, {}, 0},
        {"nan distance", {3, 0, 3}, kNaN, false, {}, 0},
        {"nan point", {kNaN, 0, 3}, 5.0f, false, {}, 0},
        {"infinite distance",
         {500, 40, -500},
         std::numeric_limits<float>::infinity(),
         true,
         {9.3f, 0, -9.3f},
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = mesh.samplePosition(c.point, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.found);
        // Rows that expect no hit have nothing further to compare; their expected point and
        // tolerance are placeholders.
        if (!hit)
            continue;
        EXPECT_NEAR(hit->position.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(hit->position.y, c.expected.y, c.tolerance);
        // Inside the wall either side is nearest.
        EXPECT_NEAR(std::fabs(hit->position.z), std::fabs(c.expected.z), c.tolerance);
        // The reported distance is the full 3D length from the query point, height included: about
        // 1 for (3, 1, 3).
        EXPECT_NEAR(hit->distance, distance(c.point, hit->position), 1e-4f);
        EXPECT_LE(hit->distance, c.maxDistance);
    }
}

// Two 10 x 10 floors meet at x = 0, area 0 on the left and area 3 on the right. The mask has one
// bit per area, so 1 << 3 admits area 3 alone.
TEST(NavMeshSample, AreaMaskRestrictsTheAreasSearched) {
    NavMeshInput in;
    in.addFloor({-5, 0, 0}, 10, 10, 0);
    in.addFloor({5, 0, 0}, 10, 10, 3);
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(in));
    const Vec3 p{6, 0, 0};
    auto all = mesh.samplePosition(p, 10.0f, kNavAllAreas);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->area, 3);
    EXPECT_LT(all->distance, 0.05f);

    auto onlyThree = mesh.samplePosition(p, 10.0f, 1 << 3);
    ASSERT_TRUE(onlyThree);
    EXPECT_EQ(onlyThree->area, 3);

    auto onlyZero = mesh.samplePosition(p, 10.0f, 1 << 0);
    ASSERT_TRUE(onlyZero);
    EXPECT_EQ(onlyZero->area, 0);
    EXPECT_NEAR(onlyZero->position.x, 0.0f, 0.25f);  // the near edge of area 0
    // The point is 6 units inside area 3, so area 0 is found with a reach of 10 but not with 5.
    EXPECT_FALSE(mesh.samplePosition(p, 5.0f, 1 << 0));

    EXPECT_FALSE(mesh.samplePosition(p, 10.0f, 0));
    // No triangle has area 5, so this mask matches as little as the empty one above.
    EXPECT_FALSE(mesh.samplePosition(p, 10.0f, 1 << 5));
    EXPECT_TRUE(mesh.pathExists({-6, 0, 0}, p));
    EXPECT_FALSE(mesh.pathExists({-6, 0, 0}, p, 1 << 0));
}

TEST(NavMeshSolids, FloorInsideASolidIsCutAway) {
    // A crate with room for an agent between floor and lid, and the same crate
    // turned 45 degrees: neither may leave the floor inside it walkable.
    NavMeshInput in = openFloor();
    in.addSolid({{5, 1.5f, 5}, {2, 1.5f, 2}, Quat::identity()});
    in.addSolid({{-5, 1.5f, -5}, {2, 1.5f, 2}, Quat::euler(0, 45, 0)});
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(in));
    for (Vec3 center : {Vec3{5, 0, 5}, Vec3{-5, 0, -5}}) {
        SCOPED_TRACE(center.x);
        // The crate's sides are 2 units from its centre and its lid is 3 above, so a hit within
        // 1.5 could only be floor left inside.
        EXPECT_FALSE(mesh.samplePosition(center, 1.5f));
        // The lid is walkable but an island: no path onto it.
        auto lid = mesh.samplePosition(center + Vec3{0, 3, 0}, 0.2f);
        ASSERT_TRUE(lid);
        EXPECT_NEAR(lid->position.y, 3.0f, 0.15f);
        EXPECT_EQ(mesh.findPath({0, 0, 0}, lid->position).status, NavPathStatus::Partial);
    }
    // Corners of the turned crate's bounding square lie outside the crate.
    EXPECT_TRUE(mesh.samplePosition({-5 + 2.2f, 0, -5 + 2.2f}, 0.2f));
}

TEST(NavMeshSolids, BoxFloorIsWalkableOnTop) {
    NavMeshInput in;
    in.addSolid({{0, -0.5f, 0}, {10, 0.5f, 10}, Quat::identity()});
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(in));
    auto hit = mesh.samplePosition({0, 0, 0}, 0.3f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
    // The box spans y from -1 to 0. Its top is a full unit from this point, so a hit within 0.5
    // could only be the underside.
    EXPECT_FALSE(mesh.samplePosition({0, -1, 0}, 0.5f));  // the underside is not a floor
    EXPECT_TRUE(mesh.pathExists({-8, 0, -8}, {8, 0, 8}));
}

TEST(NavMeshPath, GoesAroundAWall) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(wallScene()));
    const Vec3 from{0, 0, -5}, to{0, 0, 5};
    NavPath path = mesh.findPath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // A path with a bend has at least a start, one corner and an end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(distance(path.corners.front(), from), 0.05f);
    EXPECT_LT(distance(path.corners.back(), to), 0.05f);
    // Around an end of the wall: at least 2 * sqrt(6.5^2 + 5^2).
    EXPECT_GT(path.length(), 16.0f);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.z < 0) == (b.z < 0))
            continue;
        // Finds where the segment meets z = 0. The signs differ here, so the divisor cannot be
        // zero: from z = -2 to z = 3, t is -2 / -5 = 0.4.
        float t = a.z / (a.z - b.z);
        float x = a.x + (b.x - a.x) * t;
        EXPECT_GT(std::fabs(x), kWallHalfLength + 0.4f) << "crosses the wall at x = " << x;
    }
}

TEST(NavMeshPath, UnreachableIslandGivesAPartialPath) {
    NavMeshInput in = openFloor();
    in.addFloor({30, 0, 0}, 6, 6);
    NavMesh mesh;
    ASSERT_TRUE(mesh.bake(in));
    // Shows that the goal itself is on the mesh, so the partial result below comes from the gap
    // between the floors.
    ASSERT_TRUE(mesh.samplePosition({30, 0, 0}, 0.1f));
    NavPath path = mesh.findPath({0, 0, 0}, {30, 0, 0});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 9.3f, 0.2f);
    EXPECT_FALSE(mesh.pathExists({0, 0, 0}, {30, 0, 0}));
    // The island ends at x = 33, so x = 60 is far from any mesh. Such a goal gives Invalid, not a
    // partial path towards it.
    EXPECT_EQ(mesh.findPath({0, 0, 0}, {60, 0, 0}).status, NavPathStatus::Invalid);
}

}  // namespace
}  // namespace sl
