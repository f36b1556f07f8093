// Static batching: the opaque draws of renderers on static objects (an
// object marked static, or under one: a level's floors and walls) that share
// a draw colour and shader are merged into one mesh in world space, so a
// level of hundreds of pieces costs a handful of draw calls. A batch is drawn
// when any of its pieces is visible, and is rebuilt when its pieces change
// (added, removed, moved, recoloured or their mesh edited).
#pragma once

#include <memory>
#include <vector>

#include "engine/backend/scene_pass.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"

namespace sl {

class Mesh;
class Renderer;
class RenderSystem;

class StaticBatcher {
public:
    /// Pieces below this count are drawn one by one (nothing to gain).
    static constexpr size_t kMinPieces = 4;

    StaticBatcher();
    ~StaticBatcher();

    /// Replaces the plan's opaque draws of static renderers by batch draws.
    void apply(const RenderSystem& model, ScenePlan& plan);

    /// Batches held now, and how often they were built (tests, statistics).
    size_t batchCount() const { return batches_.size(); }
    int rebuilds() const { return rebuilds_; }

private:
    struct Piece {
        const Renderer* renderer;
        const Mesh* mesh;
        uint32_t version;
        int subMesh;
        Color color;
        bool unlit;
        Mat4 model;
        bool operator==(const Piece& o) const;
    };
    struct Batch {
        Color color;
        bool unlit;
        std::vector<const Renderer*> members;
        std::shared_ptr<Mesh> mesh;
    };
    static bool staticObject(const Renderer& r);
    void rebuild();

    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    int rebuilds_ = 0;
};

}  // namespace sl
