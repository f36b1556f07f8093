// Holds the mesh that the MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/render/mesh.h"

namespace sl {

class MeshFilter : public Component {
public:
    /// The mesh, authored by asset name ("cube", ...). Copies of the object
    /// share it; code that edits a mesh gives the filter a mesh of its own.
    AssetRef<Mesh> mesh;

    Mesh* sharedMesh() const { return mesh.get(); }
    /// Shows `m` (made in code or taken from the asset store).
    void setSharedMesh(std::shared_ptr<Mesh> m);

    static void describe(TypeBuilder<MeshFilter>& t) { t.field("mesh", &MeshFilter::mesh); }
};

}  // namespace sl
