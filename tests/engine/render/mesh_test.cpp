// Mesh data rules, normals, bounds, combining and the built-in shapes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"

namespace sl::test {
namespace {

// Checks that a mesh stays consistent while its vertices, attributes and triangle lists are
// replaced, combined or generated. Many tests start from a small roof of four vertices and two
// triangles, because its normals and indices can be worked out by hand. Vertices go in first,
// since triangles and attributes are checked against their count; a list that does not fit is
// refused and the setter returns false. Results that pass through roots or rotations are compared
// per component within a tolerance, others exactly.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// Two triangles meeting at a ridge along z, each tilted 45 degrees.
Mesh roof() {
    Mesh m("roof");
    m.setVertices({{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}});
    // The winding makes both faces point up: for 0, 2, 1 the edges (1,1,1) and (1,1,0) have the
    // cross product (-1,1,0), and 1, 2, 3 gives (1,1,0). EXPECT is used because ASSERT cannot
    // return from a function that returns a value.
    EXPECT_TRUE(m.setTriangles({0, 2, 1, 1, 2, 3}));
    return m;
}

TEST(MeshTest, RecalculatedNormalsAverageTheFacesAtSharedVertices) {
    Mesh m = roof();
    m.recalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    // The face directions (-1,1,0) and (1,1,0) have length √2, so normalizing scales them by √½,
    // about 0.707. Their sum is (0,2,0), which gives the ridge its upward normal.
    float s = std::sqrt(0.5f);
    expectNear(m.normals()[0], {-s, s, 0});
    expectNear(m.normals()[3], {s, s, 0});
    // The ridge vertices belong to both faces: their normal points straight up.
    expectNear(m.normals()[1], {0, 1, 0});
    expectNear(m.normals()[2], {0, 1, 0});

    // The built-in cube has flat faces: recomputing gives its own normals back.
    auto cube = makeCubeMesh();
    // A copy, because recalculateNormals overwrites the mesh's own list.
    std::vector<Vec3> authored = cube->normals();
    cube->recalculateNormals();
    for (size_t i = 0; i < authored.size(); ++i)
        expectNear(cube->normals()[i], authored[i]);
}

TEST(MeshTest, RefusesTrianglesThatDoNotFit) {
    struct Case {
        const char* what;
        std::vector<int> tris;
        int subMesh;
    };
    // The roof has vertices 0 to 3, so index 4 is the first one out of range.
    const Case cases[] = {
        {"not a multiple of 3", {0, 1}, 0},
        {"index past the vertices", {0, 1, 4}, 0},
        {"negative index", {0, -1, 2}, 0},
        {"negative sub-mesh", {0, 1, 2}, -1},
    };
    for (const Case& c : cases) {
        // A fresh mesh for each case, so that one refused call cannot hide the effect of another.
        Mesh m = roof();
        LogCapture log;
        EXPECT_FALSE(m.setTriangles(c.tris, c.subMesh)) << c.what;
        // Refusal is all or nothing: the old list and the sub-mesh count stay as they were.
        EXPECT_EQ(m.triangles(0), (std::vector<int>{0, 2, 1, 1, 2, 3})) << c.what;
        EXPECT_EQ(m.subMeshCount(), 1) << c.what;
        EXPECT_TRUE(log.contains("Triangles refused for mesh 'roof'")) << c.what;
    }
}

TEST(MeshTest, ShrinkingTheVerticesDropsWhatNoLongerFits) {
    Mesh m = roof();
    m.recalculateNormals();
    ASSERT_TRUE(m.setColors(std::vector<Color>(4, Color::red())));
    LogCapture log;
    // Going from four vertices to three leaves index 3 dangling. The whole triangle list is
    // dropped, including 0, 2, 1, which would still fit, and normals and colours go because they
    // hold four entries.
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(m.normals().empty());
    EXPECT_TRUE(m.colors().empty());
    EXPECT_TRUE(log.contains("dropped"));
    // Bounds follow the new vertices without a separate call.
    EXPECT_EQ(m.bounds().max, (Vec3{1, 0, 1}));

    EXPECT_FALSE(m.setNormals({{0, 1, 0}})) << "one normal for three vertices";
    EXPECT_TRUE(m.setTriangles({0, 2, 1}));
    EXPECT_EQ(m.triangleCount(), 1u);

    // Same count: attributes stay.
    ASSERT_TRUE(m.setUVs({{0, 0}, {1, 0}, {0, 1}}));
    m.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}});
    EXPECT_EQ(m.uvs().size(), 3u);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 2, 1}));
}

TEST(MeshTest, SubMeshesHoldSeparateTriangleLists) {
    Mesh m = roof();
    // Only sub-mesh 0 exists so far; writing to 2 also creates an empty sub-mesh 1.
    ASSERT_TRUE(m.setTriangles({1, 2, 3}, 2));
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_TRUE(m.triangles(1).empty());
    // The lists are joined in sub-mesh order: six indices, none, then three.
    EXPECT_EQ(m.allTriangles(), (std::vector<int>{0, 2, 1, 1, 2, 3, 1, 2, 3}));
    // Reading past the last sub-mesh gives an empty list and creates nothing.
    EXPECT_TRUE(m.triangles(7).empty());
    // Shrinking discards the sub-meshes at the end, here the single triangle in sub-mesh 2.
    m.setSubMeshCount(1);
    EXPECT_EQ(m.triangleCount(), 2u);
    m.clear();
    EXPECT_EQ(m.vertexCount(), 0u);
    // Even a cleared mesh keeps one sub-mesh, an empty one.
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_TRUE(m.bounds().empty);
}

TEST(MeshTest, ARebuiltMeshKeepsItsStorageAndCopiesWhatItIsGiven) {
    Mesh m = roof();
    // These are copies, since clear() empties the mesh's own lists before the data is given back.
    std::vector<Vec3> points = m.vertices();
    std::vector<int> triangles = m.triangles();
    std::vector<Vec3> normals(points.size(), Vec3::up());
    ASSERT_TRUE(m.setNormals(normals));
    // The addresses are only compared later, never read through. An unchanged address shows that
    // clear() and the setters kept the allocation.
    const Vec3* vertexStore = m.vertices().data();
    const Vec3* normalStore = m.normals().data();
    const int* triangleStore = m.triangles().data();
    // The same amount of new data after a clear, as a mesh rebuilt every
    // frame: given by reference, it is copied into the storage kept.
    for (Vec3& p : points)
        p = p + Vec3{0, 0, 2};
    m.clear();
    m.setVertices(points);
    ASSERT_TRUE(m.setTriangles(triangles));
    ASSERT_TRUE(m.setNormals(normals));
    EXPECT_EQ(m.vertices().data(), vertexStore);
    EXPECT_EQ(m.normals().data(), normalStore);
    EXPECT_EQ(m.triangles().data(), triangleStore);
    EXPECT_EQ(m.vertices(), points);
    EXPECT_EQ(m.triangles(), triangles);
    // The highest z of the roof was 1 and every point moved by 2. Bounds left over from before the
    // clear would still say 1.
    EXPECT_FLOAT_EQ(m.bounds().max.z, 3.0f);
    // The caller's vectors are left as they were.
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(triangles.size(), 6u);
    // A sub-mesh's own list given for a new sub-mesh (the list of sub-meshes
    // grows under it) arrives whole.
    ASSERT_TRUE(m.setTriangles(m.triangles(0), 3));
    EXPECT_EQ(m.triangles(3), triangles);
    EXPECT_EQ(m.triangles(0), triangles);
}

TEST(MeshTest, CombineAppliesEachPieceTransformIntoOneSubMesh) {
    auto cube = makeCubeMesh();
    Mesh two("two");
    ASSERT_TRUE(two.setTriangles({}, 1));  // an extra sub-mesh that combining replaces
    // Scale applies first, then rotation, then translation.
    Mat4 a = Mat4::trs({10, 0, 0}, {}, {2, 2, 2});
    Mat4 b = Mat4::trs({0, 5, 0}, Quat::euler(0, 90, 0), {1, 1, 1});
    MeshCombineInstance pieces[] = {{cube.get(), a}, {cube.get(), b}};
    two.combineMeshes(pieces);

    ASSERT_EQ(two.vertexCount(), 2 * cube->vertexCount());
    EXPECT_EQ(two.subMeshCount(), 1);
    EXPECT_EQ(two.triangleCount(), 2 * cube->triangleCount());
    size_t n = cube->vertexCount();
    for (size_t i = 0; i < n; ++i) {
        expectNear(two.vertices()[i], a.transformPoint(cube->vertices()[i]));
        expectNear(two.vertices()[n + i], b.transformPoint(cube->vertices()[i]));
    }
    // The second piece's indices are offset past the first piece's vertices.
    const auto& tris = two.triangles();
    // With 24 vertices in the first cube, index 0 of the second becomes 24.
    for (size_t i = 0; i < cube->triangles().size(); ++i)
        EXPECT_EQ(tris[cube->triangles().size() + i], cube->triangles()[i] + static_cast<int>(n));
    // The first cube is doubled to ±1 and moved to x 9..11; the second keeps ±0.5, as a quarter
    // turn does not change its extents, and sits at y 4.5..5.5. The bounds are the union of the
    // two.
    EXPECT_EQ(two.bounds().min, (Vec3{-0.5f, -1, -1}));
    EXPECT_EQ(two.bounds().max, (Vec3{11, 5.5f, 1}));
}

TEST(MeshTest, CombinedNormalsMatchTheCarriedFacesEvenWhenMirrored) {
    // A flat mesh is needed here: recomputing averages normals at shared vertices, so on a bent
    // mesh it could differ from correctly carried ones.
    auto quad = makeQuadMesh();
    const Mat4 transforms[] = {
        // Stretched after turning, so the stretch is not along the quad's own axes.
        Mat4::trs({}, {}, {1, 3, 0.5f}) * Mat4::trs({1, 2, 3}, Quat::euler(30, 40, 0), Vec3::one()),
        Mat4::trs({0, 0, 0}, Quat::euler(0, 20, 10), {-1, 1, 1}),
    };
    for (const Mat4& xf : transforms) {
        Mesh m;
        MeshCombineInstance piece{quad.get(), xf};
        m.combineMeshes({&piece, 1});
        ASSERT_EQ(m.normals().size(), 4u);
        // Recomputing from the combined winding is an independent answer: it
        // agrees only if normals used the inverse transpose and a mirrored
        // piece had its winding reversed.
        Mesh check = m;
        check.recalculateNormals();
        for (size_t i = 0; i < 4; ++i)
            expectNear(m.normals()[i], check.normals()[i]);
    }
}

TEST(MeshTest, CombineKeepsSubMeshesAttributesAndSkipsMissingPieces) {
    Mesh coloured = roof();
    ASSERT_TRUE(coloured.setColors(std::vector<Color>(4, Color::red())));
    ASSERT_TRUE(coloured.setTriangles({0, 1, 3}, 1));
    auto plain = makeQuadMesh();

    MeshCombineInstance pieces[] = {{&coloured, Mat4{}}, {nullptr, Mat4{}}, {plain.get(), Mat4{}}};
    Mesh out("out");
    LogCapture log;
    // With false, each piece keeps its sub-meshes: two from the roof, none from the missing piece
    // and one from the quad make three.
    out.combineMeshes(pieces, false);
    EXPECT_TRUE(log.contains("piece 1 has no mesh"));
    EXPECT_EQ(out.vertexCount(), 8u);
    ASSERT_EQ(out.subMeshCount(), 3);
    EXPECT_EQ(out.triangles(1), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(out.triangles(2).size(), 6u);
    // The roof put four vertices in front, so the quad's index 0 becomes 4. The skipped piece adds
    // no offset.
    EXPECT_EQ(out.triangles(2).front(), 4);
    ASSERT_EQ(out.colors().size(), 8u);
    EXPECT_EQ(out.colors()[0], Color::red());
    EXPECT_EQ(out.colors()[5], Color::white()) << "pieces without colours get white";
    EXPECT_EQ(out.normals().size(), 8u) << "computed for the piece that had none";
    // The roof has no UVs, yet the list covers all eight vertices: an attribute that any piece has
    // is filled in for the others.
    EXPECT_EQ(out.uvs().size(), 8u);

    // A mesh may combine copies of itself.
    Mat4 shift = Mat4::trs({0, 0, 5}, {}, Vec3::one());
    MeshCombineInstance self[] = {{&out, Mat4{}}, {&out, shift}};
    // The target is also the source, so its data must be read in full before it is replaced.
    out.combineMeshes(self);
    EXPECT_EQ(out.vertexCount(), 16u);
    // Each copy has eight vertices, so index 8 is the first vertex of the second copy: the roof's
    // vertex 0 moved by 5 along z.
    expectNear(out.vertices()[8], pieces[0].mesh->vertices()[0] + Vec3{0, 0, 5});
}

TEST(MeshTest, BuiltInShapesFaceOutwardWithTheirUsualSizes) {
    struct Case {
        std::string_view name;
        Vec3 size;
        bool convex;
    };
    const Case cases[] = {
        {"cube", {1, 1, 1}, true},       {"sphere", {1, 1, 1}, true},
        {"capsule", {1, 2, 1}, true},    {"cylinder", {1, 2, 1}, true},
        {"plane", {10, 0, 10}, false},   {"quad", {1, 1, 0}, false},
        {"tiled_cube", {1, 1, 1}, true},
    };
    // Ties the table to the list of names, so a new built-in shape fails here until it has a row.
    ASSERT_EQ(builtinMeshNames().size(), std::size(cases));
    for (const Case& c : cases) {
        auto m = makeBuiltinMesh(c.name);
        ASSERT_TRUE(m) << c.name;
        expectNear(m->bounds().size(), c.size, 1e-3f);
        ASSERT_EQ(m->normals().size(), m->vertexCount()) << c.name;
        // Without triangles the loop below would check nothing and pass.
        ASSERT_GT(m->triangleCount(), 0u) << c.name;
        const auto& t = m->triangles();
        const auto& v = m->vertices();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 face = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            // For a convex solid around the origin, a triangle's centroid points outward. On a
            // flat shape through the origin the centroid lies in the plane and the dot product
            // would be 0, so the vertex normal is used instead.
            Vec3 outward = c.convex ? centroid : m->normals()[t[i]];
            ASSERT_GT(dot(face, outward), 0) << c.name << " triangle " << i / 3;
            // Each corner's normal must lie on the same side as the winding, or lighting and
            // facing would disagree.
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(dot(face, m->normals()[t[i + k]]), 0) << c.name;
        }
    }
    EXPECT_EQ(makeBuiltinMesh("torus"), nullptr);
    EXPECT_EQ(makeQuadMesh()->normals()[0], Vec3::back()) << "a quad faces a camera looking +z";
}

TEST(MeshTest, ATiledCubeCoversItsTopWithTilesAndJointsAndNoGap) {
    auto m = makeTiledCubeMesh(4, 0.05f);
    ASSERT_EQ(m->colors().size(), m->vertexCount());
    // The top's triangles add up to the whole face, tiles and joints alike.
    float top = 0, tiles = 0;
    const auto& t = m->triangles();
    const auto& v = m->vertices();
    for (size_t i = 0; i < t.size(); i += 3) {
        // The first corner decides for the whole triangle, which works because the top is flat.
        if (m->normals()[t[i]] != Vec3::up())
            continue;
        const float area = cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).length() * 0.5f;
        top += area;
        // Tiles are told from joints by the red of the first corner alone, so this threshold
        // depends on the colours the generator uses.
        if (m->colors()[t[i]].r > 0.9f)
            tiles += area;
    }
    // A gap would bring the sum below 1 and an overlap would push it above.
    EXPECT_NEAR(top, 1.0f, 1e-4f);
    // Four tiles per side give a pitch of 0.25; less the 0.05 joint, each tile is 0.2 wide with
    // area 0.04, so 16 cover 0.64 and the joints the other 0.36.
    EXPECT_NEAR(tiles, 16 * (0.25f - 0.05f) * (0.25f - 0.05f), 1e-4f) << "16 tiles inside joints";
}

}  // namespace
}  // namespace sl::test
