// Raw image fields.
#include "engine/ui/raw_image.h"

#include "engine/core/component_registry.h"

namespace sl {

// Declares the texture and its shown part alongside the fields shared by graphics.
void RawImage::describe(TypeBuilder<RawImage>& t) {
    describeGraphic(t);
    t.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace sl
