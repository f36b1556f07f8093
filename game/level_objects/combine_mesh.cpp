// Mesh combining.
#include "game/level_objects/combine_mesh.h"

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace sl::game {

void CombineMesh::onStart() {
    Object& self = object();
    const std::vector<MeshFilter*> filters = self.getComponentsInChildren<MeshFilter>(false);
    // The merged mesh is drawn with this object's own transform, so each piece
    // goes in relative to it: world space would be carried twice by a
    // combiner that is not at the origin.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    std::vector<MeshCombineInstance> pieces;
    pieces.reserve(filters.size());
    MeshRenderer* firstRenderer = nullptr;
    for (MeshFilter* filter : filters) {
        if (!firstRenderer)
            firstRenderer = filter->object().getComponent<MeshRenderer>();
        // A piece without a mesh adds nothing and is only switched off.
        if (Mesh* mesh = filter->sharedMesh())
            pieces.push_back({mesh, toLocal * filter->transform().localToWorldMatrix()});
    }
    for (MeshFilter* filter : filters)
        filter->object().setActive(false);

    auto combined = std::make_shared<Mesh>(self.name() + " (combined)");
    combined->combineMeshes(pieces, true);
    MeshFilter* own = self.getComponent<MeshFilter>();
    if (!own)
        own = &self.addComponent<MeshFilter>();
    own->setSharedMesh(combined);
    // A combiner over pieces alone draws them with the first piece's materials.
    if (!self.getComponent<MeshRenderer>() && firstRenderer) {
        MeshRenderer& renderer = self.addComponent<MeshRenderer>();
        renderer.materials = firstRenderer->materials;
    }
    self.setActive(true);
}

}  // namespace sl::game
