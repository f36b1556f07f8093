// The base of everything drawn with materials: a list of material slots
// (slot i draws sub-mesh i), an optional property block, world bounds and the
// visibility found by the last culling pass. Live renderers register with the
// world's RenderSystem; without one they are never visible.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/math/mat4.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"

namespace sl {

class Renderer : public Component {
public:
    /// Material slots, authored by asset name. Slots may hold the shared asset
    /// or this renderer's own copy (see material()).
    std::vector<AssetRef<Material>> materials;

    /// The mesh this renderer draws, or null (then it is never visible).
    virtual const Mesh* drawnMesh() const = 0;

    // --- Materials ---
    /// The material in slot `index` as it is, shared with every other user.
    /// Null for an empty or missing slot. Changing it changes them all.
    Material* sharedMaterial(size_t index = 0) const;
    /// Puts a material in slot `index` (growing the list by one when `index`
    /// equals the slot count; further out is ignored with a log line).
    void setSharedMaterial(std::shared_ptr<Material> material, size_t index = 0);
    /// This renderer's own copy of slot `index`: made from the shared material
    /// on first access and put in the slot, so later changes touch this
    /// renderer only. Copies of the renderer (instantiate) make their own copy
    /// again on their first access. Null for an empty or missing slot.
    Material* material(size_t index = 0);
    /// Own copies of every slot (see material()).
    std::vector<Material*> instanceMaterials();

    // --- Property block ---
    /// Copies the block's values; they override the materials' values of the
    /// same names when drawn. An empty block removes the override.
    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    /// Copies the current overrides into `out` (empty when none).
    void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool hasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    /// The colour slot `index` is drawn with: the block's value for `property`
    /// when it has one, else the material's; white for an empty slot.
    Color drawColor(size_t index = 0, std::string_view property = kBaseColor) const;

    // --- Placement and visibility ---
    Mat4 localToWorld() const;
    /// The drawn mesh's bounds carried into world space; empty without a mesh.
    Bounds bounds() const;
    /// True when the last culling pass found the bounds inside the frustum of
    /// an enabled camera and the renderer is still live. Culling runs once a
    /// frame (RenderSystem::present), windowed or headless.
    bool isVisible() const { return visible_ && isLive(); }

    template <class T>
    static void describeRenderer(TypeBuilder<T>& t) {
        t.field("materials", &Renderer::materials);
    }

protected:
    void onEnable() override;
    void onDisable() override;

protected:
    /// Memory beyond the renderer and its transform that drawnMesh() reads
    /// (a sibling component), or null: culling asks for it a little ahead of
    /// use. Only a hint; it is never read through.
    mutable const void* cullHint_ = nullptr;

private:
    friend class RenderSystem;
    bool ownsSlot(size_t index) const;

    bool visible_ = false;
    MaterialPropertyBlock block_;
    /// Copies made by material(); a slot is owned while it still holds one.
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace sl
