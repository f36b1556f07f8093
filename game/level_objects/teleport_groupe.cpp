// Pad colours.
#include "game/level_objects/teleport_groupe.h"

namespace sl::game {

// Colours the pads once at start, passing over an empty reference so the remaining pads still get
// their tint.
void TeleportGroupe::onStart() {
    for (const Ref<MeshRenderer>& ref : meshRenderer) {
        MeshRenderer* renderer = ref.get();
        if (!renderer)
            continue;
        Material* ring = renderer->material(renderer->materials.size() > 1 ? 1 : 0);
        if (ring)
            ring->setColor(color);
    }
}

}  // namespace sl::game
