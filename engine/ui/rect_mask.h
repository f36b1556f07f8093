// A rectangular clipping mask: what lies below its object is drawn, and takes
// the pointer, only inside the object's rectangle. Masks inside masks clip to
// the overlap of their rectangles.
#pragma once

#include "engine/core/component.h"

namespace sl {

class RectMask : public Component {
public:
    static void describe(TypeBuilder<RectMask>&) {}
};

}  // namespace sl
