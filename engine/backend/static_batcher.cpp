// Grouping static pieces and merging their meshes.
#include "engine/backend/static_batcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace sl {

namespace {

// Merges static opaque pieces into world-space meshes and swaps them into a finished plan. apply
// gathers the current pieces and compares them with the list kept from the last call; only a
// difference makes rebuild regroup them and bake new meshes. It then removes the batched
// renderers' own draws from the plan and appends one draw per batch with a visible member. It has
// to run after planScene, which clears and refills the opaque list that apply edits.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

float basisDeterminant(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

StaticBatcher::StaticBatcher() = default;
StaticBatcher::~StaticBatcher() = default;

// Decides whether the batches are still valid, so whatever gets baked into a batch must be
// compared here. The version catches a mesh edited in place, where the pointer stays the same.
// Matrices are compared exactly, so the smallest move counts as a change.
bool StaticBatcher::Piece::operator==(const Piece& o) const {
    return renderer == o.renderer && mesh == o.mesh && version == o.version &&
           subMesh == o.subMesh && color == o.color && unlit == o.unlit &&
           sameMatrix(model, o.model);
}

// Walks from the renderer's own transform up to the root, so one static ancestor is enough.
bool StaticBatcher::staticObject(const Renderer& r) {
    for (const Transform* t = &r.transform(); t; t = t->parent()) {
        if (t->object().isStatic())
            return true;
    }
    return false;
}

void StaticBatcher::apply(const RenderSystem& model, ScenePlan& plan) {
    // Every live static opaque piece, visible or not, so that turning the
    // camera never rebuilds.
    std::vector<Piece> now;
    for (const Renderer* r : model.renderers()) {
        if (!r->isLive() || !staticObject(*r))
            continue;
        const Mesh* mesh = r->drawnMesh();
        if (!mesh || mesh->vertexCount() == 0)
            continue;
        Mat4 m = r->localToWorld();
        for (int i = 0; i < mesh->subMeshCount(); ++i) {
            Color c = r->drawColor(static_cast<size_t>(i));
            const Material* mat = r->sharedMaterial(static_cast<size_t>(i));
            // Has to agree with the way planScene picks opaque draws. A renderer with one opaque
            // and one translucent sub-mesh can have the first batched, while the second stays in
            // the plan's translucent list.
            if (mesh->triangles(i).empty() || c.a < 1 || (mat && mat->shader == "Transparent"))
                continue;
            bool unlit = mat && mat->shader == "Unlit";
            now.push_back({r, mesh, mesh->version(), i, c, unlit, m});
        }
    }
    // The lists are compared in order, so the same pieces arriving in another renderer order also
    // cause a rebuild. pieces_ is replaced first because rebuild reads it.
    if (now != pieces_) {
        pieces_ = std::move(now);
        rebuild();
    }
    if (batches_.empty())
        return;

    std::unordered_set<const Renderer*> batched;
    for (const Batch& b : batches_)
        batched.insert(b.members.begin(), b.members.end());
    // Drops draws by renderer, not by sub-mesh; this loses nothing because rebuild batches a
    // renderer's opaque pieces either all together or not at all.
    std::erase_if(plan.opaque, [&](const SceneDraw& d) { return batched.count(d.renderer) > 0; });
    for (const Batch& b : batches_) {
        bool visible = std::any_of(b.members.begin(), b.members.end(),
                                   [](const Renderer* r) { return r->isVisible(); });
        if (!visible)
            continue;
        // renderer stays null and model keeps its default, since the vertices are already in world
        // space. Sharing ownership keeps the mesh alive for this plan even if a later rebuild
        // discards the batch.
        SceneDraw d;
        d.mesh = b.mesh.get();
        d.owner = b.mesh;
        d.color = b.color;
        d.unlit = b.unlit;
        // Floors and walls lie behind what stands on them: drawn last of
        // the opaque draws, the depth test skips what is already covered.
        d.distance = 1e30f;
        plan.opaque.push_back(std::move(d));
    }
}

void StaticBatcher::rebuild() {
    ++rebuilds_;
    batches_.clear();
    struct Group {
        Color color;
        bool unlit;
        std::vector<const Piece*> pieces;
    };
    // A renderer is batched whole or not at all (the plan drops its opaque
    // draws by renderer): one with a piece in a group too small to batch
    // stays out of every batch. Leaving it out may shrink another group, so
    // repeat until nothing changes.
    std::unordered_set<const Renderer*> excluded;
    std::vector<Group> groups;
    for (;;) {
        groups.clear();
        for (const Piece& p : pieces_) {
            if (excluded.count(p.renderer))
                continue;
            auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
                return x.color == p.color && x.unlit == p.unlit;
            });
            if (g == groups.end()) {
                groups.push_back({p.color, p.unlit, {}});
                g = groups.end() - 1;
            }
            g->pieces.push_back(&p);
        }
        size_t before = excluded.size();
        for (const Group& g : groups) {
            if (g.pieces.size() < kMinPieces) {
                for (const Piece* p : g.pieces)
                    excluded.insert(p->renderer);
            }
        }
        if (excluded.size() == before)
            break;
    }
    for (const Group& g : groups) {
        if (g.pieces.size() < kMinPieces)
            continue;
        Batch b{g.color, g.unlit, {}, std::make_shared<Mesh>("static batch")};
        std::vector<Vec3> verts, norms;
        std::vector<Color> colors;
        bool anyColors = false;
        std::vector<int> tris;
        for (const Piece* p : g.pieces) {
            const Mesh& src = *p->mesh;
            const Mat4& m = p->model;
            const Mat4 inv = m.inverse();
            const bool mirrored = basisDeterminant(m) < 0;
            const bool hasNormals = src.normals().size() == src.vertexCount();
            // Vertex colours (a tiled floor's joints) survive the merge;
            // pieces without get white, as they draw.
            const bool hasColors = src.colors().size() == src.vertexCount();
            anyColors |= hasColors;
            // Only the vertices this sub-mesh uses, renumbered; normals by
            // the inverse transpose, winding turned for mirroring matrices.
            std::vector<int> remap(src.vertexCount(), -1);
            const auto& t = src.triangles(p->subMesh);
            for (size_t k = 0; k + 2 < t.size(); k += 3) {
                int idx[3];
                for (int j = 0; j < 3; ++j) {
                    int v = t[k + j];
                    if (remap[v] < 0) {
                        remap[v] = static_cast<int>(verts.size());
                        verts.push_back(m.transformPoint(src.vertices()[v]));
                        colors.push_back(hasColors ? src.colors()[v] : Color::white());
                        Vec3 n = hasNormals ? src.normals()[v] : Vec3::up();
                        norms.push_back(
                            Vec3{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                                 inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                                 inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z}
                                .normalized());
                    }
                    idx[j] = remap[v];
                }
                tris.insert(tris.end(),
                            {idx[0], mirrored ? idx[2] : idx[1], mirrored ? idx[1] : idx[2]});
            }
            if (b.members.empty() || b.members.back() != p->renderer)
                b.members.push_back(p->renderer);
        }
        b.mesh->setVertices(std::move(verts));
        // Counts match by construction.
        (void)b.mesh->setNormals(std::move(norms));
        if (anyColors)
            (void)b.mesh->setColors(std::move(colors));
        (void)b.mesh->setTriangles(std::move(tris));
        batches_.push_back(std::move(b));
    }
}

}  // namespace sl
