// The low-poly shapes: closed where they should be, faces wound to match
// their outward normals, sizes as documented, and outlines triangulated whole.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine/render/mesh_shapes.h"

namespace sl::test {
namespace {

using GridPoint = std::tuple<long, long, long>;

// Turns a position into whole steps of 0.0001, so corners that different faces compute with
// slightly different rounding get the same key. For example, 0.47553 and 0.47551 both become 4755.
GridPoint keyOf(Vec3 p) {
    auto q = [](float v) { return std::lround(v * 1e4); };
    return {q(p.x), q(p.y), q(p.z)};
}

/// Each undirected edge (by position, since flat faces repeat vertices) is
/// used once in each direction on a closed, consistently wound surface.
bool closedAndConsistent(const Mesh& m, std::string& why) {
    // Counts edges by direction. A quad split into two triangles uses its diagonal once each way,
    // while an open rim edge is found one way only.
    std::map<std::pair<GridPoint, GridPoint>, int> directed;
    const auto& v = m.vertices();
    const auto t = m.allTriangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: for k = 2 the edge runs from the third corner back
            // to the first.
            GridPoint a = keyOf(v[t[i + k]]), b = keyOf(v[t[i + (k + 1) % 3]]);
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, count] : directed) {
        // Looking the reverse up with find leaves the map unchanged while it is being walked. A
        // missing entry counts as 0, so two neighbours wound alike show up as 2 against 0.
        auto back = directed.find({edge.second, edge.first});
        int reverse = back == directed.end() ? 0 : back->second;
        if (count != reverse) {
            why = "an edge used " + std::to_string(count) + " times one way and " +
                  std::to_string(reverse) + " the other";
            return false;
        }
    }
    // A mesh without triangles also gets here, so callers check separately that there is something
    // to test.
    return true;
}

/// Faces wind so that cross(b - a, c - a) agrees with the vertex normals.
bool windingMatchesNormals(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto t = m.allTriangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        Vec3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        // Only the sign matters, so neither vector is normalised. Zero is refused too, which
        // catches triangles without area.
        if (dot(face, avg) <= 0)
            return false;
    }
    return true;
}

TEST(MeshShapes, NamedShapesAreClosedOutwardAndSizedAsDocumented) {
    struct Case {
        std::string_view name;
        Vec3 min, max;
        bool closed;
    };
    // Extents follow from the outlines: a ten-sided ring with corners at x = ±0.5 reaches only 0.5
    // * sin 72° = 0.476 along z.
    const Case cases[] = {
        {"cone", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"dome", {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"lowsphere", {-0.5f, -0.5f, -0.476f}, {0.5f, 0.5f, 0.476f}, true},  // ten sides
        {"lowcylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"ball", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"pill", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"coin", {-0.5f, -0.5f, -0.06f}, {0.5f, 0.5f, 0.06f}, true},
        {"star", {-0.48f, -0.41f, -0.1f}, {0.48f, 0.5f, 0.1f}, true},
        {"arrow", {-0.4f, 0, -0.5f}, {0.4f, 0.1f, 0.5f}, true},
        {"wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"fan", {-0.71f, 0, 0}, {0.71f, 0, 1}, false},
    };
    // Ties the table to the list of names, so a shape added without a row here fails.
    ASSERT_EQ(shapeMeshNames().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        auto m = makeShapeMesh(c.name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->name, c.name);
        EXPECT_GT(m->triangleCount(), 0u);
        EXPECT_EQ(m->normals().size(), m->vertexCount());
        const Bounds& b = m->bounds();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.min[k], c.min[k], 0.02f) << "axis " << k;
            EXPECT_NEAR(b.max[k], c.max[k], 0.02f) << "axis " << k;
        }
        EXPECT_TRUE(windingMatchesNormals(*m));
        std::string why;
        // The fan is a flat sheet whose rim edges have no partner, so the closed check would
        // reject it.
        if (c.closed) {
            EXPECT_TRUE(closedAndConsistent(*m, why)) << why;
        }
    }
    EXPECT_FALSE(makeShapeMesh("teapot"));
}

TEST(MeshShapes, RoundShapesFaceAwayFromTheirCentre) {
    // These shapes are convex around the origin, so the direction to a triangle's centroid serves
    // as outward. That catches a shape whose normals and winding are both inverted, which
    // windingMatchesNormals would accept.
    for (auto m : {makeSphereShape(1, 8, 5, false), makeSphereShape(1, 8, 5, true),
                   makeCapsuleShape(0.5f, 2, 10, 3), makeCylinderShape(0.5f, 1, 6, true)}) {
        SCOPED_TRACE(m->name);
        const auto t = m->allTriangles();
        const auto& v = m->vertices();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            Vec3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            ASSERT_GT(dot(face, centroid), 0) << "triangle " << i / 3;
        }
    }
    // A capsule shorter than its width is a sphere, not an inside-out tube.
    auto squat = makeCapsuleShape(0.5f, 0.4f, 8, 2);
    // The height is 1.0, twice the 0.5 passed first, and not the 0.4 asked for.
    EXPECT_NEAR(squat->bounds().size().y, 1.0f, 1e-4f);
}

TEST(MeshShapes, ExtrusionsCoverTheOutlineAndRefuseWhatCannotBeFilled) {
    // A concave L of area 3, given clockwise: the caps must cover exactly it.
    const Vec2 ell[] = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    auto m = makeExtrusionShape(ell, 0.5f);
    ASSERT_TRUE(m);
    float capArea = 0;
    const auto t = m->allTriangles();
    const auto& v = m->vertices();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Cap corners share one z, so x and y of their cross product are exactly 0. Side walls
        // have no z part and are skipped.
        if (std::abs(face.z) > 1e-6f && face.x == 0 && face.y == 0)
            capArea += face.length() / 2;
    }
    // Bridging the notch from (1, 2) to (2, 1) would add 0.5 to each cap and give 7 instead of 6.
    EXPECT_NEAR(capArea, 2 * 3.0f, 1e-4f) << "two caps of the L's area";
    std::string why;
    EXPECT_TRUE(closedAndConsistent(*m, why)) << why;
    EXPECT_TRUE(windingMatchesNormals(*m));

    const Vec2 line[] = {{0, 0}, {1, 0}};
    EXPECT_FALSE(makeExtrusionShape(line, 1));
    // Three points pass the count that the two-point line fails, but they are collinear, so the
    // outline encloses nothing.
    const Vec2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(makeExtrusionShape(flat, 1)) << "no area to fill";
}

}  // namespace
}  // namespace sl::test
