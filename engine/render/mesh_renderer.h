// Draws the mesh of the MeshFilter on the same object with its materials.
#pragma once

#include "engine/render/renderer.h"

namespace sl {

class MeshRenderer : public Renderer {
public:
    /// The filter's mesh; null without a filter or a mesh.
    const Mesh* drawnMesh() const override;

    static void describe(TypeBuilder<MeshRenderer>& t) { describeRenderer(t); }
};

}  // namespace sl
