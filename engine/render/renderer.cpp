// Renderer materials, overrides, bounds and registration for culling.
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace sl {

// Keeps a renderer's material slots, the private copies made from them, and its place in the
// render system's culling list. Reading through sharedMaterial leaves a slot alone, while material
// swaps in a copy on first use and records it in instances_, which is how ownsSlot recognises it
// later. Enabling and disabling add and remove the renderer from culling.
Material* Renderer::sharedMaterial(size_t index) const {
    return index < materials.size() ? materials[index].get() : nullptr;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m, size_t index) {
    // With 2 slots, index 2 appends a third and index 3 is refused, so the list never gets a gap.
    if (index > materials.size()) {
        logLine("Material slot " + std::to_string(index) + " of '" + object().path() +
                "' does not exist (" + std::to_string(materials.size()) + " slots)");
        return;
    }
    if (index == materials.size())
        materials.emplace_back();
    // The name is read before m is moved into the slot below; a null material clears both.
    materials[index].name = m ? m->name : std::string();
    materials[index].asset = std::move(m);
}

bool Renderer::ownsSlot(size_t index) const {
    const Material* m = sharedMaterial(index);
    return m && std::any_of(instances_.begin(), instances_.end(),
                            [m](const auto& p) { return p.get() == m; });
}

Material* Renderer::material(size_t index) {
    if (index >= materials.size() || !materials[index])
        return nullptr;
    if (!ownsSlot(index)) {
        // Earlier copies stay alive with the renderer: callers may still hold
        // pointers to them after their slot was given another material.
        auto copy = std::make_shared<Material>(*materials[index].asset);
        instances_.push_back(copy);
        materials[index].asset = std::move(copy);
    }
    return materials[index].get();
}

std::vector<Material*> Renderer::instanceMaterials() {
    std::vector<Material*> out;
    // Empty slots give null entries, so out[i] still belongs to slot i.
    for (size_t i = 0; i < materials.size(); ++i)
        out.push_back(material(i));
    return out;
}

Color Renderer::drawColor(size_t index, std::string_view property) const {
    const Material* m = sharedMaterial(index);
    // White is only the fallback for an empty slot; a value in the block still wins.
    Color base = m ? m->getColor(property) : Color::white();
    return block_.getColor(property, base);
}

Mat4 Renderer::localToWorld() const {
    return transform().localToWorldMatrix();
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (!mesh)
        return {};
    return mesh->bounds().transformed(localToWorld());
}

void Renderer::onEnable() {
    if (auto* rs = world().system<RenderSystem>())
        rs->addRenderer(*this);
}

void Renderer::onDisable() {
    // Without this reset, a renderer enabled again would report its old visibility until the next
    // culling pass.
    visible_ = false;
    if (auto* rs = world().system<RenderSystem>())
        rs->removeRenderer(*this);
}

}  // namespace sl
