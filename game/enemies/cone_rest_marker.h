// While a blinking guard's cone is switched off, a faint outline of its last
// shape stays on the floor, so a player can tell that the guard will see
// again and where. It only draws: the cone's search and its switch are left
// to the guard.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace sl::game {

class EnnemiePatrol;

class ConeRestMarker : public Component {
public:
    /// The guard whose cone this follows (its cone's fan is drawn by the
    /// object the blinking switches off).
    Ref<EnnemiePatrol> patrol;
    /// Shown while the cone is off; it gets a mesh of its own here. The
    /// sector comes from the guard's cone.
    Ref<MeshFilter> outline;
    /// Width of the outline, units.
    float lineWidth = 0.14f;

    /// Whether the outline is to be shown now.
    bool resting() const;

    /// Writes into `out` a band of width `width` along the fan's rim (apex,
    /// outline points, back to the apex), facing the way the fan faces. A fan
    /// with fewer than three vertices gives an empty mesh.
    static void fillOutline(Mesh& out, const Mesh& fan, float width);
    /// A fan of the whole sector (heading 0 = local forward), apex first,
    /// outer points pushed `cutaway` forward as the cone's are.
    static void fillSector(Mesh& out, float radius, float angle, float cutaway);

    static void describe(TypeBuilder<ConeRestMarker>& t);

protected:
    void onLateUpdate() override;
    void onDisable() override;

private:
    /// The filter drawing the cone's fan, or none.
    const MeshFilter* fanFilter() const;
    void show(bool on);

    std::shared_ptr<Mesh> mesh_;
    Mesh nominal_;
    const Mesh* builtFrom_ = nullptr;
    uint32_t builtVersion_ = 0;
};

}  // namespace sl::game
