// The query structure on its own: exact hits and normals per shape, rays that
// start inside, masks and triggers, the overlap order, ties, and edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/mesh_shape.h"
#include "engine/physics/query_index.h"

namespace sl {
namespace {

// Exercises the query index on its own, with no world or physics step behind it. Shapes are built
// in world space and added with a layer, a trigger flag, an order key and a static flag; the id
// that comes back is used to recognise, move, relayer or remove them. Rays give the nearest
// accepted shape, with the order key settling ties, and overlaps replace the contents of the
// caller's vector with ids in ascending key order. Expected distances are worked out by hand from
// the geometry.
WorldShape box(Vec3 c, Vec3 half, Quat q = {}) {
    return WorldShape::makeBox({c, q, half});
}
WorldShape sphere(Vec3 c, float r) {
    return WorldShape::makeSphere({c, r});
}
// The points a and b are the centres of the round ends, so the capsule extends r beyond each of
// them.
WorldShape capsule(Vec3 a, Vec3 b, float r) {
    return WorldShape::makeCapsule({a, b, r});
}

// A closed unit cube as a mesh, centred on c.
WorldShape cubeMesh(Vec3 c) {
    std::vector<Vec3> v;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side in x, y and z: corner 5, binary 101, is at (+0.5,
        // -0.5, +0.5) from c.
        v.push_back(c + Vec3{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    }
    // Each run of six indices is one face, split into two triangles. The first run uses corners 0,
    // 2, 6 and 4, which all have bit 0 clear and so make the face at x = -0.5.
    std::vector<std::uint32_t> ix = {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1,
                                     2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    return WorldShape::makeMesh(MeshShape::create(v, ix));
}

struct RayCase {
    const char* name;
    WorldShape shape;
    Vec3 origin, direction;
    bool hits;
    // The expected distance of a hit, except in the "box too far" row, where it is the reach given
    // to the ray.
    float distance;
    Vec3 normal;
};

TEST(QueryIndex, RaysHitEachShapeAtItsSurfaceWithItsNormal) {
    // Component of a unit normal at 45 degrees, for the turned box. That box shows the ray a
    // corner at x = 5 - sqrt(2); at z = 0.3 the slanted face lies 0.3 further back, giving 5.3 -
    // sqrt(2). The sideways offset avoids the corner itself, where two faces meet and the normal
    // would be ambiguous.
    const float s = std::sqrt(0.5f);
    const std::vector<RayCase> cases = {
        {"box face", box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, true, 4, {-1, 0, 0}},
        {"turned box",
         box({5, 0, 0}, {1, 1, 1}, Quat::euler(0, 45, 0)),
         {0, 0, 0.3f},
         {1, 0, 0},
         true,
         5.3f - std::sqrt(2.0f),
         {-s, 0, s}},
        {"box from above", box({0, -1, 0}, {2, 1, 2}), {0, 3, 0}, {0, -1, 0}, true, 3, {0, 1, 0}},
        {"box missed", box({5, 3, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box too far", box({5, 0, 0}, {1, 1, 1}), {0, 0, 0}, {1, 0, 0}, false, 3.5f, {}},
        {"sphere", sphere({0, 0, 6}, 2), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"capsule side",
         capsule({4, -1, 0}, {4, 1, 0}, 0.5f),
         {0, 0, 0},
         {1, 0, 0},
         true,
         3.5f,
         {-1, 0, 0}},
        {"capsule end",
         capsule({0, 2, 0}, {0, 4, 0}, 0.5f),
         {0, 0, 0},
         {0, 1, 0},
         true,
         1.5f,
         {0, -1, 0}},
        {"mesh front", cubeMesh({3, 0, 0}), {0, 0, 0}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
    };
    for (const RayCase& c : cases) {
        // A new index for each case, so no shape can stand in front of another.
        QueryIndex index;
        index.add(c.shape, 0, false, 1, true);
        QueryRayHit hit;
        // The box's face is at 5 - 1 = 4, so a reach of 3.5 stops short of it, while 100 covers
        // the other rows.
        float reach = std::string(c.name) == "box too far" ? c.distance : 100.0f;
        bool got = index.raycast(c.origin, c.direction, reach, kAllLayers, hit);
        ASSERT_EQ(got, c.hits) << c.name;
        if (!got)
            continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
        EXPECT_LT(distance(hit.point, c.origin + c.direction * c.distance), 1e-4f) << c.name;
        EXPECT_LT(distance(hit.normal, c.normal), 1e-4f) << c.name;
    }
}

TEST(QueryIndex, ARayFromInsideASolidIgnoresItButAMeshIsHitFromEitherSide) {
    QueryIndex index;
    QueryId inner = index.add(box({0, 0, 0}, {1, 1, 1}), 0, false, 1, true);
    QueryId ball = index.add(sphere({0, 0, 0}, 3), 0, false, 2, true);
    QueryId pill = index.add(capsule({0, -5, 0}, {0, 5, 0}, 4), 0, false, 3, true);
    // The ray starts inside the three shapes above. If leaving a solid counted as a hit, it would
    // stop at 1, 3 or 4 instead of at this wall's face, 10 - 1 = 9.
    QueryId wall = index.add(box({10, 0, 0}, {1, 5, 5}), 0, false, 4, true);
    QueryRayHit hit;
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.id, wall);
    EXPECT_NEAR(hit.distance, 9, 1e-5f);
    (void)inner, (void)ball, (void)pill;

    QueryIndex meshOnly;
    QueryId cube = meshOnly.add(cubeMesh({0, 0, 0}), 0, false, 1, true);
    ASSERT_TRUE(meshOnly.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.id, cube);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);
    // The ray leaves through the face at z = 0.5, whose outward side is +z; the normal is reported
    // against the ray, so it points back inside.
    EXPECT_LT(dot(hit.normal, Vec3{0, 0, 1}), 0.0f) << "the normal faces the ray";
}

TEST(QueryIndex, DirectionsOfAnyLengthWorkAndDegenerateRaysMiss) {
    QueryIndex index;
    index.add(box({5, 0, 0}, {1, 1, 1}), 0, false, 1, true);
    QueryRayHit hit;
    // The direction is normalised for the result: the distance is 4 in world units, not 4 / 40 =
    // 0.1 of the vector.
    ASSERT_TRUE(index.raycast({0, 0, 0}, {40, 0, 0}, 100, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    // The box lies straight ahead in the next three calls, so each miss comes from the one bad
    // argument: a zero direction, a negative reach or an empty mask.
    EXPECT_FALSE(index.raycast({0, 0, 0}, {0, 0, 0}, 100, kAllLayers, hit));
    EXPECT_FALSE(index.raycast({0, 0, 0}, {1, 0, 0}, -1, kAllLayers, hit));
    EXPECT_FALSE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, 0, hit));
    EXPECT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity(),
                              kAllLayers, hit));
    // The stale entry shows that the output is cleared even when a negative radius can find
    // nothing.
    std::vector<QueryId> out{99};
    index.overlapSphere({0, 0, 0}, -1, kAllLayers, out);
    EXPECT_TRUE(out.empty());
}

TEST(QueryIndex, MasksAndTriggersFilterRaysAndOverlaps) {
    QueryIndex index;
    QueryId nearWall = index.add(box({3, 0, 0}, {0.5f, 2, 2}), 2, false, 1, true);
    QueryId pad = index.add(box({5, 0, 0}, {0.5f, 2, 2}), 7, true, 2, true);
    // Shares layer 7 with the pad, so the mask cannot separate them and only the trigger setting
    // can.
    QueryId farWall = index.add(box({8, 0, 0}, {0.5f, 2, 2}), 7, false, 3, true);
    QueryRayHit hit;
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.id, nearWall);
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, layerBit(7), hit));
    EXPECT_EQ(hit.id, pad) << "queries see triggers unless told not to";
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, layerBit(7), hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.id, farWall);
    EXPECT_FALSE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, layerBit(3), hit));

    std::vector<QueryId> out;
    // The sphere spans x = 2 to 8 and the walls' facing sides are at 3.5 and 7.5, so all three
    // shapes are touched.
    index.overlapSphere({5, 0, 0}, 3, kAllLayers, out);
    EXPECT_EQ(out, (std::vector<QueryId>{nearWall, pad, farWall}));
    index.overlapSphere({5, 0, 0}, 3, layerBit(7), out, QueryTriggers::Ignore);
    EXPECT_EQ(out, (std::vector<QueryId>{farWall}));
    index.overlapSphere({5, 0, 0}, 3, layerBit(2) | layerBit(7), out, QueryTriggers::Ignore);
    EXPECT_EQ(out, (std::vector<QueryId>{nearWall, farWall}));
}

TEST(QueryIndex, OverlapsComeInAscendingOrderKeysWhateverTheInsertionOrFreeSlots) {
    QueryIndex index;
    // Keys given out of insertion order, spread in space, static and dynamic mixed.
    std::vector<std::uint64_t> keys = {50, 10, 40, 30, 20, 60};
    std::vector<QueryId> ids;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // For i from 0 to 5 this gives x = -2.5 to 2.5 in steps of 1. Position therefore follows
        // insertion, and sorting by either would not give key order.
        float x = static_cast<float>((i * 7) % 6) - 2.5f;
        ids.push_back(index.add(sphere({x, 0, 0}, 0.3f), 0, false, keys[i], i % 2 == 0));
    }
    std::vector<QueryId> out;
    index.overlapSphere({0, 0, 0}, 10, kAllLayers, out);
    ASSERT_EQ(out.size(), keys.size());
    for (std::size_t i = 1; i < out.size(); ++i)
        EXPECT_LT(index.order(out[i - 1]), index.order(out[i]));
    // A freed slot reused by a later shape does not move it ahead of older ones.
    index.remove(ids[1]);  // key 10
    // Takes over the slot of the shape that had the lowest key, but brings the highest key, 70. It
    // must come last, and the front of the list becomes key 20.
    QueryId late = index.add(sphere({0, 0, 0}, 0.3f), 0, false, 70, true);
    EXPECT_EQ(late, ids[1]) << "the slot is reused";
    index.overlapSphere({0, 0, 0}, 10, kAllLayers, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), late);
    EXPECT_EQ(index.order(out.front()), 20u);
}

TEST(QueryIndex, ManyResultsStaySorted) {
    QueryIndex index;
    std::vector<QueryId> expected;
    for (int i = 0; i < 100; ++i) {
        // Steps of 0.7 radians around a circle of radius 3. Each sphere of radius 0.5 comes within
        // 2.5 of the origin, so the query radius of 2.6 finds all 100.
        float a = static_cast<float>(i) * 0.7f;
        // Keys descending with space, so tree order and key order disagree.
        expected.push_back(index.add(sphere({std::cos(a) * 3, 0, std::sin(a) * 3}, 0.5f), 0, false,
                                     1000 - static_cast<std::uint64_t>(i), true));
    }
    std::vector<QueryId> out;
    index.overlapSphere({0, 0, 0}, 2.6f, kAllLayers, out);
    ASSERT_EQ(out.size(), 100u);
    // Keys fell from 1000 to 901 as the shapes were added, so ascending key order is the reverse
    // of insertion order.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(out, expected);
}

TEST(QueryIndex, TouchingCountsAsOverlapping) {
    QueryIndex index;
    QueryId ball = index.add(sphere({3, 0, 0}, 0.5f), 0, false, 1, true);
    QueryId cube = index.add(box({0, 0, -3}, {0.5f, 0.5f, 0.5f}), 0, false, 2, true);
    std::vector<QueryId> out;
    // The ball's nearest point and the cube's nearest face are both exactly 2.5 away. These values
    // are exact in binary, so the result rests on the comparison including equality, not on
    // rounding.
    index.overlapSphere({0, 0, 0}, 2.5f, kAllLayers, out);
    EXPECT_EQ(out, (std::vector<QueryId>{ball, cube}));
    index.overlapSphere({0, 0, 0}, 2.49f, kAllLayers, out);
    EXPECT_TRUE(out.empty());
}

TEST(QueryIndex, EqualDistancesGoToTheLowerOrderKey) {
    QueryIndex index;
    QueryId later = index.add(box({5, 0, 0}, {1, 1, 1}), 0, false, 9, true);
    // The same box again, added second and not static, so it wins by its lower key and not by
    // being first or static.
    QueryId earlier = index.add(box({5, 0, 0}, {1, 1, 1}), 0, false, 3, false);
    QueryRayHit hit;
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.id, earlier);
    (void)later;
}

TEST(QueryIndex, MovesRemovalsAndBadShapes) {
    QueryIndex index;
    QueryId a = index.add(box({5, 0, 0}, {1, 1, 1}), 0, false, 1, true);
    QueryRayHit hit;
    // The id stays valid while its shape is replaced. The next two rays check both ends of the
    // move: nothing left at x = 5, and a face at z = 8 - 1 = 7.
    index.update(a, box({0, 0, 8}, {1, 1, 1}));
    EXPECT_FALSE(index.isStatic(a)) << "a static shape that moves becomes dynamic";
    EXPECT_FALSE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
    ASSERT_TRUE(index.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-5f);
    // Changes the layer without touching the shape; a mask of layer 0, where the box was added,
    // must no longer find it.
    index.setLayer(a, 4);
    EXPECT_FALSE(index.raycast({0, 0, 0}, {0, 0, 1}, 100, layerBit(0), hit));
    index.remove(a);
    EXPECT_FALSE(index.contains(a));
    EXPECT_FALSE(index.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(index.size(), 0u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN centre let into the search could upset results for
    // the shapes beside it. It also has the lower key, yet the ray must return the good box.
    index.add(box({nan, 0, 0}, {1, 1, 1}), 0, false, 1, true);
    QueryId good = index.add(box({5, 0, 0}, {1, 1, 1}), 0, false, 2, true);
    ASSERT_TRUE(index.raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.id, good) << "a shape with NaN is left out, the rest still works";
}

TEST(QueryIndex, MeshesAreSurfacesAndBadIndicesAreLeftOut) {
    std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Only 0, 1, 2 is usable. Index 7 is past the three vertices and the final 2 has no partners;
    // both are dropped and counted while the good triangle stays.
    std::vector<std::uint32_t> ix = {0, 1, 2, 0, 1, 7, 2};
    auto mesh = MeshShape::create(v, ix);
    EXPECT_EQ(mesh->triangleCount(), 1u);
    EXPECT_EQ(mesh->invalidTriangles(), 2u) << "one out of range, one partial triple";

    QueryIndex index;
    index.add(cubeMesh({0, 0, 0}), 0, false, 1, true);
    std::vector<QueryId> out;
    index.overlapSphere({0, 0, 0}, 0.3f, kAllLayers, out);
    EXPECT_TRUE(out.empty()) << "a small sphere inside a closed mesh touches no triangle";
    // Reaches z = 0.6, through the face at 0.5, and touches its middle, where the face's two
    // triangles meet. The mesh is still listed once, not once per triangle.
    index.overlapSphere({0, 0, 0.4f}, 0.2f, kAllLayers, out);
    EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace sl
