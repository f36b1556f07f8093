// Draw colour of a graphic.
#include "engine/ui/graphic.h"

namespace sl {

Color Graphic::drawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
            color.a * tint_.a * fade_ * groupAlpha};
}

}  // namespace sl
