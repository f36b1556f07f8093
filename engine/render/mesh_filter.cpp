// Mesh filter assignment.
#include "engine/render/mesh_filter.h"

namespace sl {

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> m) {
    mesh.name = m ? m->name : std::string();
    mesh.asset = std::move(m);
}

}  // namespace sl
