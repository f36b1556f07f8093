// Pictures named by catalogue records and screens, shown on interface images.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace sl::game {

/// Shows the sprite `name` on `image`; an empty name clears it.
inline void showSprite(Image* image, const std::string& name) {
    if (!image)
        return;
    image->sprite.name = name;
    image->sprite.asset = name.empty() ? nullptr : image->world().assets().get<Sprite>(name);
}

}  // namespace sl::game
