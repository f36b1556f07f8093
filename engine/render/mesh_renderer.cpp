// Mesh renderer: the mesh comes from the object's filter.
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"

namespace sl {

const Mesh* MeshRenderer::drawnMesh() const {
    const uint64_t seen = object().componentsVersion();
    if (seen != filterSeen_) {
        filter_ = getComponent<MeshFilter>();
        filterSeen_ = seen;
        cullHint_ = filter_;
    }
    return filter_ ? filter_->sharedMesh() : nullptr;
}

}  // namespace sl
