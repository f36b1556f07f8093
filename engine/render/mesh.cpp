// Mesh data, normal and bounds computation, and combining.
#include "engine/render/mesh.h"

#include <cmath>

#include "engine/core/log.h"

namespace sl {

namespace {

// Keeps the per-vertex arrays and the index lists consistent with the positions. Attribute and
// triangle setters check their input against the current vertex count, so positions must be set
// first; replacing positions later drops what no longer fits and rebuilds the bounds. Combining
// gathers its result in local arrays and moves them in at the end. The empty list here lets
// triangles() return a reference even for a sub-mesh that does not exist.
const std::vector<int> kNoTriangles;

std::string meshLabel(const std::string& name) {
    return name.empty() ? std::string("a mesh") : "mesh '" + name + "'";
}

// Determinant of the upper-left 3x3 part, expanded along the first row; translation plays no part.
// A negative value means the matrix mirrors: a scale of (-1, 1, 1) gives -1.
float determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Takes a const reference (copied into dst's kept storage) or a temporary
// (moved in).
template <class T, class V>
bool setAttribute(std::vector<T>& dst, V&& src, size_t vertexCount, const char* what,
                  const std::string& name) {
    // An empty list passes whatever the vertex count, which is how a caller removes an attribute.
    if (!src.empty() && src.size() != vertexCount) {
        logLine(std::string(what) + " refused for " + meshLabel(name) + ": " +
                std::to_string(src.size()) + " given for " + std::to_string(vertexCount) +
                " vertices");
        return false;
    }
    dst = std::forward<V>(src);
    return true;
}

}  // namespace

void Mesh::setVertices(const std::vector<Vec3>& vertices) {
    vertices_ = vertices;
    verticesReplaced();
}

void Mesh::setVertices(std::vector<Vec3>&& vertices) {
    vertices_ = std::move(vertices);
    verticesReplaced();
}

void Mesh::verticesReplaced() {
    dropMismatchedAttributes();
    for (auto& sub : subMeshes_) {
        for (int i : sub) {
            // Only the upper end needs a test, since trianglesFit() refuses negative indices
            // before they are stored.
            if (i >= static_cast<int>(vertices_.size())) {
                logLine("Triangles of " + meshLabel(name) +
                        " dropped: they name vertices that no longer exist");
                for (auto& s : subMeshes_)
                    s.clear();
                // The list being walked has just been cleared, so its iterators are invalid and
                // the loop must end here. The outer loop then finds only empty lists, so the
                // message is logged once.
                break;
            }
        }
    }
    recalculateBounds();
    ++version_;
}

void Mesh::dropMismatchedAttributes() {
    size_t n = vertices_.size();
    auto drop = [&](auto& attr, const char* what) {
        if (!attr.empty() && attr.size() != n) {
            attr.clear();
            logLine(std::string(what) + " of " + meshLabel(name) +
                    " dropped: their count no longer matches the vertices");
        }
    };
    drop(normals_, "Normals");
    drop(colors_, "Colours");
    drop(uvs_, "Texture coordinates");
}

bool Mesh::setNormals(const std::vector<Vec3>& normals) {
    bool ok = setAttribute(normals_, normals, vertices_.size(), "Normals", name);
    // Adds 1 on success and 0 on refusal, so refused data does not look like a change.
    version_ += ok;
    return ok;
}

bool Mesh::setNormals(std::vector<Vec3>&& normals) {
    bool ok = setAttribute(normals_, std::move(normals), vertices_.size(), "Normals", name);
    version_ += ok;
    return ok;
}

bool Mesh::setColors(const std::vector<Color>& colors) {
    bool ok = setAttribute(colors_, colors, vertices_.size(), "Colours", name);
    version_ += ok;
    return ok;
}

bool Mesh::setColors(std::vector<Color>&& colors) {
    bool ok = setAttribute(colors_, std::move(colors), vertices_.size(), "Colours", name);
    version_ += ok;
    return ok;
}

bool Mesh::setUVs(const std::vector<Vec2>& uvs) {
    bool ok = setAttribute(uvs_, uvs, vertices_.size(), "Texture coordinates", name);
    version_ += ok;
    return ok;
}

bool Mesh::setUVs(std::vector<Vec2>&& uvs) {
    bool ok = setAttribute(uvs_, std::move(uvs), vertices_.size(), "Texture coordinates", name);
    version_ += ok;
    return ok;
}

void Mesh::setSubMeshCount(int count) {
    // Surviving sub-meshes keep their triangles; a count of 0 or less is treated as 1.
    subMeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    ++version_;
}

const std::vector<int>& Mesh::triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        return kNoTriangles;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::allTriangles() const {
    std::vector<int> out;
    for (const auto& s : subMeshes_)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Only checks and logs, so both setTriangles() overloads can refuse before they alter anything. An
// empty list passes and empties the sub-mesh; with 4 vertices, index 3 passes and index 4 is
// refused.
bool Mesh::trianglesFit(const std::vector<int>& triangles, int subMesh) const {
    if (subMesh < 0) {
        logLine("Triangles refused for " + meshLabel(name) + ": negative sub-mesh index");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        logLine("Triangles refused for " + meshLabel(name) + ": " +
                std::to_string(triangles.size()) + " indices is not a multiple of 3");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= static_cast<int>(vertices_.size())) {
            logLine("Triangles refused for " + meshLabel(name) + ": index " + std::to_string(i) +
                    " names no vertex (" + std::to_string(vertices_.size()) + " vertices)");
            return false;
        }
    }
    return true;
}

bool Mesh::setTriangles(const std::vector<int>& triangles, int subMesh) {
    // Growing the list moves the sub-meshes, and `triangles` may be one.
    if (subMesh >= subMeshCount())
        return setTriangles(std::vector<int>(triangles), subMesh);
    if (!trianglesFit(triangles, subMesh))
        return false;
    // No resize happens on this path, so the reference stays valid even when it is one of this
    // mesh's own lists.
    subMeshes_[static_cast<size_t>(subMesh)] = triangles;
    ++version_;
    return true;
}

bool Mesh::setTriangles(std::vector<int>&& triangles, int subMesh) {
    // Checked before the resize below, so a refused call does not leave extra empty sub-meshes
    // behind.
    if (!trianglesFit(triangles, subMesh))
        return false;
    // With one sub-mesh present, subMesh 3 resizes the list to 4 and leaves sub-meshes 1 and 2
    // empty.
    if (subMesh >= subMeshCount())
        subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    ++version_;
    return true;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_)
        n += s.size() / 3;
    return n;
}

void Mesh::clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uvs_.clear();
    // Lists after the first are destroyed along with their storage; the first keeps its capacity.
    subMeshes_.resize(1);
    subMeshes_[0].clear();
    bounds_ = {};
    ++version_;
}

void Mesh::recalculateNormals() {
    std::vector<Vec3> sum(vertices_.size());
    for (const auto& sub : subMeshes_) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            int a = sub[t], b = sub[t + 1], c = sub[t + 2];
            // The cross product's length is twice the area: larger faces weigh more.
            Vec3 n = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sum[a] += n;
            sum[b] += n;
            sum[c] += n;
        }
    }
    for (Vec3& n : sum) {
        Vec3 u = n.normalized();
        // Besides unused vertices, this catches those whose faces have no area or whose face
        // normals cancel out. A NaN length also fails the comparison and ends up as the up vector.
        n = u.sqrLength() > 0 ? u : Vec3::up();
    }
    normals_ = std::move(sum);
    ++version_;
}

void Mesh::recalculateBounds() {
    // Reset first, or the box would still cover positions that are gone. Unlike the other
    // recalculation, this leaves version_ alone.
    bounds_ = {};
    for (Vec3 v : vertices_)
        bounds_.encapsulate(v);
}

void Mesh::combineMeshes(std::span<const MeshCombineInstance> pieces, bool mergeSubMeshes) {
    // A first pass finds which attributes the result will carry. If any piece has one, the pieces
    // without it must supply values too, or the array would be shorter than the vertex list.
    bool anyNormals = false, anyColors = false, anyUVs = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Mesh* m = pieces[i].mesh;
        if (!m)
            continue;
        anyNormals |= !m->normals_.empty();
        anyColors |= !m->colors_.empty();
        anyUVs |= !m->uvs_.empty();
    }

    std::vector<Vec3> verts, norms;
    std::vector<Color> cols;
    std::vector<Vec2> uvs;
    std::vector<std::vector<int>> subs;
    if (mergeSubMeshes)
        subs.resize(1);

    for (size_t i = 0; i < pieces.size(); ++i) {
        const Mesh* m = pieces[i].mesh;
        if (!m) {
            logLine("Combining into " + meshLabel(name) + ": piece " + std::to_string(i) +
                    " has no mesh and is skipped");
            continue;
        }
        const Mat4& xf = pieces[i].transform;
        // Normals need the inverse transpose to stay perpendicular to the surface under uneven
        // scaling; the plain matrix would tilt them.
        Mat4 inv = xf.inverse();
        bool mirrored = determinant3(xf) < 0;
        // Indices of this piece are shifted by the vertices already gathered: after a 24-vertex
        // piece, index 5 becomes 29.
        int base = static_cast<int>(verts.size());

        std::vector<Vec3> srcNormals = m->normals_;
        if (anyNormals && srcNormals.empty() && m->vertexCount() > 0) {
            // Worked out on a copy, because the source mesh is const and must stay unchanged.
            Mesh tmp = *m;
            tmp.recalculateNormals();
            srcNormals = tmp.normals_;
        }
        for (size_t v = 0; v < m->vertices_.size(); ++v) {
            verts.push_back(xf.transformPoint(m->vertices_[v]));
            if (anyNormals) {
                Vec3 n = srcNormals[v];
                // Inverse transpose: n'_row = sum over k of inv(k, row) * n_k.
                Vec3 t{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                       inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                       inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
                norms.push_back(t.normalized());
            }
            if (anyColors)
                cols.push_back(m->colors_.empty() ? Color::white() : m->colors_[v]);
            if (anyUVs)
                uvs.push_back(m->uvs_.empty() ? Vec2{} : m->uvs_[v]);
        }
        for (const auto& src : m->subMeshes_) {
            // The reference is fetched again for each source list, since emplace_back may move the
            // earlier ones. An empty source sub-mesh still gets a place when not merging, which
            // keeps the later numbering in step.
            std::vector<int>& dst = mergeSubMeshes ? subs[0] : subs.emplace_back();
            for (size_t t = 0; t + 2 < src.size(); t += 3) {
                dst.push_back(base + src[t]);
                // Mirroring flips the side a triangle faces, so swapping two corners turns it
                // back: (0, 1, 2) is stored as (0, 2, 1).
                if (mirrored) {
                    dst.push_back(base + src[t + 2]);
                    dst.push_back(base + src[t + 1]);
                } else {
                    dst.push_back(base + src[t + 1]);
                    dst.push_back(base + src[t + 2]);
                }
            }
        }
    }
    // Without merging, no usable piece means no list at all, and a mesh must keep at least one
    // sub-mesh.
    if (subs.empty())
        subs.resize(1);

    // Nothing of this mesh is overwritten until every piece has been read, so the mesh may itself
    // be one of the pieces.
    vertices_ = std::move(verts);
    normals_ = std::move(norms);
    colors_ = std::move(cols);
    uvs_ = std::move(uvs);
    subMeshes_ = std::move(subs);
    recalculateBounds();
    ++version_;
}

}  // namespace sl
