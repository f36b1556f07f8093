// Mesh renderer: the mesh comes from the object's filter.
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"

namespace sl {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = getComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

}  // namespace sl
