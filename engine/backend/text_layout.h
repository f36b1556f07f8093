// Lays a Text out in its rectangle: lines break at '\n' and wrap at spaces
// when wider than the rectangle (a single word that does not fit runs over),
// and the block is placed by the alignment. Pure geometry over a FontAtlas,
// in screen pixels with y up, so it is tested without a display.
#pragma once

#include <string_view>
#include <vector>

#include "engine/backend/font_atlas.h"
#include "engine/ui/rect2.h"
#include "engine/ui/text.h"

namespace sl {

/// One glyph to draw: its screen box and its atlas box (v down).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    /// Number of lines after wrapping (0 for empty text).
    int lines = 0;
    /// Width of the widest line, in pixels.
    float width = 0;
};

/// `pixelSize` is the height of one line in screen pixels.
TextLayout layoutText(const FontAtlas& font, std::string_view text, Rect2 rect, float pixelSize,
                      TextAlignment alignment);

/// Width in pixels of one line of text (no wrapping) at `pixelSize`.
float measureLine(const FontAtlas& font, std::string_view line, float pixelSize);

}  // namespace sl
