/*
 * Turns its object by a fixed angle on every update call.
 */
#include "game/level_objects/glow_rotate.h"

#include "engine/core/transform.h"

namespace sl::game {

void GlowRotate::onUpdate() {
    transform().rotate(Vec3{0, 0, 1}, 1.0f, Space::Self);
}

}  // namespace sl::game
