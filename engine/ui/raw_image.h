// A whole texture (not a sprite) in its rectangle, showing the part of it given
// by a rectangle in texture coordinates; moving that rectangle scrolls it.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect2.h"

namespace sl {

class RawImage : public Graphic {
public:
    /// Texture name, resolved by the renderer; empty draws the colour alone.
    std::string texture;
    /// Shown part in texture coordinates [x, y, width, height]; values past
    /// 0..1 repeat the texture.
    Rect2 uvRect{0, 0, 1, 1};

    static void describe(TypeBuilder<RawImage>& t);
};

}  // namespace sl
