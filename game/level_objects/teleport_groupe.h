// The colour of one teleport network: every pad of the group wears it, so the
// player can tell which pads are linked.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/mesh_renderer.h"

namespace sl::game {

class TeleportGroupe : public Component {
public:
    /// The pads' models.
    std::vector<Ref<MeshRenderer>> meshRenderer;
    Color color = Color::white();

    static void describe(TypeBuilder<TeleportGroupe>& t) {
        t.field("meshRenderer", &TeleportGroupe::meshRenderer)
            .field("color", &TeleportGroupe::color);
    }

protected:
    /// Tints each pad's second material (its ring); a model of one material
    /// gets that one.
    void onStart() override;
};

}  // namespace sl::game
