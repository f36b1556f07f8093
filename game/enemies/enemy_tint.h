// An enemy's colour on its model: the body's own material and the hands'
// property blocks, as the patrolling and the bonus enemies both paint theirs.
#pragma once

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace sl::game {

/// Paints `body` (its first material) and both hands in `color`; a missing
/// renderer is passed over.
void tintEnemy(Renderer* body, Renderer* leftHand, Renderer* rightHand, const Color& color);

}  // namespace sl::game
