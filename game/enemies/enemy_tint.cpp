// An enemy's colour on its model.
#include "game/enemies/enemy_tint.h"

#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace sl::game {

// Recolours the body through its first material, but the hands through one shared property block
// that overrides the base colour per renderer and leaves their materials as they are.
void tintEnemy(Renderer* body, Renderer* leftHand, Renderer* rightHand, const Color& color) {
    if (body) {
        if (Material* m = body->material(0))
            m->setColor(color);
    }
    MaterialPropertyBlock block;
    block.setColor(kBaseColor, color);
    for (Renderer* hand : {leftHand, rightHand}) {
        if (hand)
            hand->setPropertyBlock(block);
    }
}

}  // namespace sl::game
