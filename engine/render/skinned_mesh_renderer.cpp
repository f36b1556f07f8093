// Skinned mesh renderer: the mesh is its own field.
#include "engine/render/skinned_mesh_renderer.h"

namespace sl {

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> m) {
    mesh.name = m ? m->name : std::string();
    mesh.asset = std::move(m);
}

}  // namespace sl
