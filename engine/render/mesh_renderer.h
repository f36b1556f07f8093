// Draws the mesh of the MeshFilter on the same object with its materials.
#pragma once

#include <cstdint>

#include "engine/render/renderer.h"

namespace sl {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    /// The filter's mesh; null without a filter or a mesh. The filter is
    /// looked up again only after the object's components changed.
    const Mesh* drawnMesh() const override;

    static void describe(TypeBuilder<MeshRenderer>& t) { describeRenderer(t); }

private:
    static constexpr uint64_t kNotSeen = ~uint64_t{0};
    mutable const MeshFilter* filter_ = nullptr;
    /// The object's componentsVersion() when filter_ was found.
    mutable uint64_t filterSeen_ = kNotSeen;
};

}  // namespace sl
