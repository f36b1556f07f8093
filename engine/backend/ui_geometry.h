// The interface as the GPU takes it: textured, coloured triangles in screen
// pixels (y up) and the batches that share a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/rect2.h"

namespace sl {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

/// Consecutive triangles drawn with one texture; `distanceField` for text.
struct UiBatch {
    uint32_t texture = 0;
    bool distanceField = false;
    /// Vertex range (three a triangle).
    uint32_t first = 0;
    uint32_t count = 0;
    /// Drawn only inside `clip` (screen pixels): a RectMask above the items.
    bool clipped = false;
    Rect2 clip;
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void clear() {
        vertices.clear();
        batches.clear();
    }
};

}  // namespace sl
