// Render meshes turned into GPU streams: interleaving, 32-bit index ranges per
// sub-mesh, and the normals and colours filled in when a mesh has none.
#include <gtest/gtest.h>

#include "engine/backend/mesh_stream.h"
#include "engine/render/mesh_primitives.h"

namespace sl::test {
namespace {

Vec3 normalAt(const MeshStream& s, size_t v) {
    const float* p = &s.vertices[v * MeshStream::kStride + 3];
    return {p[0], p[1], p[2]};
}

TEST(MeshStream, KeepsEverySubMeshAsARangeOfTheIndexList) {
    Mesh m("two parts");
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ASSERT_TRUE(m.setTriangles({0, 1, 2}, 0));
    ASSERT_TRUE(m.setTriangles({2, 1, 3, 2, 3, 4}, 1));
    ASSERT_TRUE(
        m.setColors({Color::red(), Color::green(), Color::blue(), Color::white(), Color::black()}));
    MeshStream s = buildMeshStream(m);
    ASSERT_EQ(s.vertexCount(), 5u);
    EXPECT_EQ(s.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    ASSERT_EQ(s.subMeshes.size(), 2u);
    EXPECT_EQ(s.subMeshes[0].first, 0u);
    EXPECT_EQ(s.subMeshes[0].count, 3u);
    EXPECT_EQ(s.subMeshes[1].first, 3u);
    EXPECT_EQ(s.subMeshes[1].count, 6u);
    // Vertex 2: position (1, 0, 0), colour blue, at offsets 0 and 6.
    const float* v2 = &s.vertices[2 * MeshStream::kStride];
    EXPECT_EQ((Vec3{v2[0], v2[1], v2[2]}), (Vec3{1, 0, 0}));
    EXPECT_EQ((Color{v2[6], v2[7], v2[8], v2[9]}), Color::blue());
}

TEST(MeshStream, ComputesOutwardNormalsAndWhiteWhenTheMeshHasNone) {
    // A cube stripped of its normals: every vertex normal must point away
    // from the centre, as the engine's winding rule says.
    auto cube = makeCubeMesh();
    Mesh bare("bare");
    bare.setVertices(cube->vertices());
    ASSERT_TRUE(bare.setTriangles(cube->triangles()));
    MeshStream s = buildMeshStream(bare);
    for (size_t v = 0; v < s.vertexCount(); ++v) {
        Vec3 n = normalAt(s, v);
        EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        EXPECT_GT(dot(n, cube->vertices()[v]), 0) << "vertex " << v;
        EXPECT_EQ(s.vertices[v * MeshStream::kStride + 9], 1.0f) << "alpha of the white default";
    }
    // Given normals are kept as they are.
    MeshStream given = buildMeshStream(*cube);
    for (size_t v = 0; v < given.vertexCount(); ++v)
        EXPECT_EQ(normalAt(given, v), cube->normals()[v]);
}

TEST(MeshStream, VerticesOfNoTriangleGetAnUpNormalAndEmptySubMeshesStayEmpty) {
    Mesh m("loose");
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}});
    ASSERT_TRUE(m.setTriangles({0, 2, 1}, 1));  // sub-mesh 0 stays empty
    MeshStream s = buildMeshStream(m);
    ASSERT_EQ(s.subMeshes.size(), 2u);
    EXPECT_EQ(s.subMeshes[0].count, 0u);
    EXPECT_EQ(normalAt(s, 3), Vec3::up());
    EXPECT_NEAR(normalAt(s, 0).y, 1.0f, 1e-5f) << "the triangle faces up";
}

}  // namespace
}  // namespace sl::test
