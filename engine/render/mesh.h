// Triangle meshes: vertex positions with optional normals, colours and
// texture coordinates, and one index list per sub-mesh (a renderer draws
// sub-mesh i with its material i). Meshes are shared through shared_ptr: built-in
// and loaded ones live in the asset store, generated ones belong to their maker.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/bounds.h"

namespace sl {

class Mesh;

/// One piece for Mesh::combineMeshes: a mesh placed by a matrix (usually the
/// piece's local-to-world matrix). A null mesh is skipped with a log line.
struct MeshCombineInstance {
    const Mesh* mesh = nullptr;
    Mat4 transform{};
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}

    std::string name;

    // --- Vertex data ---
    const std::vector<Vec3>& vertices() const { return vertices_; }
    size_t vertexCount() const { return vertices_.size(); }
    /// Replaces the positions and recomputes the bounds. Normals, colours or
    /// texture coordinates whose count no longer matches are dropped, and so
    /// are the triangles when they name a vertex that no longer exists (both
    /// logged), so the mesh never holds an index out of range.
    /// A vector passed by reference is copied into the mesh's own storage,
    /// which is kept, so a mesh rebuilt every frame does not allocate; a
    /// temporary is moved in. The same holds for the setters below.
    void setVertices(const std::vector<Vec3>& vertices);
    void setVertices(std::vector<Vec3>&& vertices);
    const std::vector<Vec3>& normals() const { return normals_; }
    /// One normal per vertex (or none); refused, with a log line, otherwise.
    [[nodiscard]] bool setNormals(const std::vector<Vec3>& normals);
    [[nodiscard]] bool setNormals(std::vector<Vec3>&& normals);
    const std::vector<Color>& colors() const { return colors_; }
    [[nodiscard]] bool setColors(const std::vector<Color>& colors);
    [[nodiscard]] bool setColors(std::vector<Color>&& colors);
    const std::vector<Vec2>& uvs() const { return uvs_; }
    [[nodiscard]] bool setUVs(const std::vector<Vec2>& uvs);
    [[nodiscard]] bool setUVs(std::vector<Vec2>&& uvs);

    // --- Triangles ---
    /// At least 1; a new mesh has one empty sub-mesh.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Grows with empty sub-meshes or drops the last ones (minimum 1).
    void setSubMeshCount(int count);
    /// The index list of one sub-mesh (three indices a triangle); empty for a
    /// sub-mesh that does not exist.
    const std::vector<int>& triangles(int subMesh = 0) const;
    /// Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> allTriangles() const;
    /// Replaces one sub-mesh's triangles (growing the sub-mesh count to reach
    /// it). Refused with a log line, leaving the mesh as it was, when the count
    /// is not a multiple of 3 or an index names no vertex.
    [[nodiscard]] bool setTriangles(const std::vector<int>& triangles, int subMesh = 0);
    [[nodiscard]] bool setTriangles(std::vector<int>&& triangles, int subMesh = 0);
    size_t triangleCount() const;

    /// Removes every vertex, attribute and triangle; one empty sub-mesh stays.
    /// The storage is kept for the next data.
    void clear();

    /// Normals from the triangles: each vertex gets the normalised sum of the
    /// (area-weighted) face normals of the triangles that use it. Front faces
    /// wind clockwise seen from the front, as usual with left-handed +z-forward
    /// axes. Vertices of no triangle get (0, 1, 0).
    void recalculateNormals();
    /// The box around every vertex (empty for a mesh without vertices).
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    /// Replaces this mesh with the pieces, each carried by its matrix:
    /// positions as points, normals by the inverse transpose (renormalised);
    /// a mirroring matrix reverses the winding so the faces keep facing out.
    /// With `mergeSubMeshes` every piece's triangles go into one sub-mesh;
    /// otherwise each source sub-mesh becomes a sub-mesh of its own. Colours
    /// and texture coordinates are kept when any piece has them (pieces
    /// without get white and (0, 0)); normals likewise, computed for pieces
    /// that have none.
    void combineMeshes(std::span<const MeshCombineInstance> pieces, bool mergeSubMeshes = true);

    /// Grows on every change, so drawing code can tell when to upload again.
    uint32_t version() const { return version_; }

private:
    void dropMismatchedAttributes();
    void verticesReplaced();
    bool trianglesFit(const std::vector<int>& triangles, int subMesh) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
    Bounds bounds_;
    uint32_t version_ = 0;
};

}  // namespace sl
