// A render mesh in the form the GPU takes it: one interleaved vertex array
// (position, normal, colour) and 32-bit indices with one range per sub-mesh.
// Missing normals are computed from the triangles (area-weighted, facing out
// by the engine's winding); missing colours are white.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace sl {

struct MeshStream {
    /// Floats per vertex: x y z, nx ny nz, r g b a.
    static constexpr int kStride = 10;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    struct Range {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    /// One range of `indices` per sub-mesh, in order.
    std::vector<Range> subMeshes;

    size_t vertexCount() const { return vertices.size() / kStride; }
};

MeshStream buildMeshStream(const Mesh& mesh);

}  // namespace sl
