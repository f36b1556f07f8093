// Draws a character body: a renderer that holds its own mesh. Bodies move as
// wholes with their transforms (the animation tracks move the transforms),
// so the mesh is drawn with the object's world matrix.
#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace sl {

class SkinnedMeshRenderer : public Renderer {
public:
    AssetRef<Mesh> mesh;

    Mesh* sharedMesh() const { return mesh.get(); }
    void setSharedMesh(std::shared_ptr<Mesh> m);
    const Mesh* drawnMesh() const override { return mesh.get(); }

    static void describe(TypeBuilder<SkinnedMeshRenderer>& t) {
        describeRenderer(t);
        t.field("mesh", &SkinnedMeshRenderer::mesh);
    }
};

}  // namespace sl
