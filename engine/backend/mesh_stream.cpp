// Mesh to GPU stream conversion.
#include "engine/backend/mesh_stream.h"

namespace sl {

// Flattens a mesh into one vertex array and one index array. Vertices keep their order and number,
// so the mesh's indices are copied unchanged, sub-mesh after sub-mesh.
MeshStream buildMeshStream(const Mesh& mesh) {
    MeshStream s;
    const auto& pos = mesh.vertices();
    std::vector<Vec3> normals = mesh.normals();
    if (normals.size() != pos.size()) {
        // Same rule as Mesh::recalculateNormals: area-weighted face normals.
        normals.assign(pos.size(), Vec3{});
        for (int sm = 0; sm < mesh.subMeshCount(); ++sm) {
            const auto& t = mesh.triangles(sm);
            // A trailing incomplete triangle adds nothing: with 7 indices only the first 6 are
            // used.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                Vec3 a = pos[t[i]], b = pos[t[i + 1]], c = pos[t[i + 2]];
                Vec3 n = cross(b - a, c - a);
                for (int k = 0; k < 3; ++k)
                    normals[t[i + k]] += n;
            }
        }
        // Vertices in no triangle, or whose face normals cancel out, have almost no length to
        // divide by and get the up vector instead.
        for (Vec3& n : normals)
            n = n.sqrLength() > 1e-20f ? n.normalized() : Vec3::up();
    }
    const auto& colors = mesh.colors();
    const bool hasColors = colors.size() == pos.size();
    s.vertices.reserve(pos.size() * MeshStream::kStride);
    for (size_t i = 0; i < pos.size(); ++i) {
        Color c = hasColors ? colors[i] : Color::white();
        s.vertices.insert(s.vertices.end(), {pos[i].x, pos[i].y, pos[i].z, normals[i].x,
                                             normals[i].y, normals[i].z, c.r, c.g, c.b, c.a});
    }
    for (int sm = 0; sm < mesh.subMeshCount(); ++sm) {
        const auto& t = mesh.triangles(sm);
        // The start is taken before the indices are appended: sub-meshes of 6 and 3 indices give
        // {0, 6} and {6, 3}.
        MeshStream::Range r{static_cast<uint32_t>(s.indices.size()),
                            static_cast<uint32_t>(t.size())};
        // The mesh refuses indices that name no vertex, so each one fits.
        for (int i : t)
            s.indices.push_back(static_cast<uint32_t>(i));
        s.subMeshes.push_back(r);
    }
    return s;
}

}  // namespace sl
