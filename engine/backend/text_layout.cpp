// Line breaking and alignment.
#include "engine/backend/text_layout.h"

#include <algorithm>

namespace sl {

namespace {

// Turns UTF-8 text into positioned glyph boxes in two steps. breakLines first decodes the text
// into Lines of codepoints with their widths, and layoutText then places each line in the
// rectangle and emits one quad per visible glyph. Breaking and measureLine take widths from
// advanceOf, the same scaled advances that move the pen, so measured and drawn widths agree.
struct Line {
    std::vector<uint32_t> cps;
    float width = 0;
};

float advanceOf(const FontAtlas& font, uint32_t cp, float scale) {
    const FontAtlas::Glyph* g = font.glyphOrFallback(cp);
    // A codepoint with neither a glyph nor a fallback takes no room, matching layoutText, which
    // skips it without moving the pen.
    return g ? g->advance * scale : 0;
}

/// Splits at newlines, then wraps each paragraph at spaces to `maxWidth`.
std::vector<Line> breakLines(const FontAtlas& font, std::string_view text, float scale,
                             float maxWidth) {
    // Starts with one line, so lines.back() is valid from the first codepoint. A newline at the
    // end leaves an empty line that still counts: "a\n" makes two.
    std::vector<Line> lines(1);
    size_t lastSpace = SIZE_MAX;  // index in the current line's cps
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodepoint(text, i);
        if (cp == '\r')
            continue;
        if (cp == '\n') {
            lines.emplace_back();
            lastSpace = SIZE_MAX;
            continue;
        }
        if (cp == '\t')
            cp = ' ';
        Line& line = lines.back();
        float adv = advanceOf(font, cp, scale);
        // A space never starts a wrap; it may hang over the edge and is trimmed later. With
        // advances of 1 and a width of 4, "ab cd" overflows at 'd': "ab" stays, "c" moves to the
        // new line and 'd' joins it.
        if (cp != ' ' && line.width + adv > maxWidth && lastSpace != SIZE_MAX) {
            // Move the word after the last space to a new line.
            Line next;
            next.cps.assign(line.cps.begin() + static_cast<long>(lastSpace) + 1, line.cps.end());
            line.cps.resize(lastSpace);
            line.width = 0;
            for (uint32_t c : line.cps)
                line.width += advanceOf(font, c, scale);
            for (uint32_t c : next.cps)
                next.width += advanceOf(font, c, scale);
            lines.push_back(std::move(next));
            // The moved part holds no space, so the new line has no break point yet.
            lastSpace = SIZE_MAX;
        }
        // Looked up again because adding a line may have moved the vector's storage, leaving the
        // earlier reference dangling.
        Line& current = lines.back();
        if (cp == ' ')
            lastSpace = current.cps.size();
        current.cps.push_back(cp);
        current.width += adv;
    }
    // Trailing spaces do not count for alignment.
    for (Line& l : lines) {
        while (!l.cps.empty() && l.cps.back() == ' ') {
            l.width -= advanceOf(font, ' ', scale);
            l.cps.pop_back();
        }
    }
    return lines;
}

}  // namespace

float measureLine(const FontAtlas& font, std::string_view line, float pixelSize) {
    // Spaces at the end count here, unlike in the line widths of layoutText.
    float scale = pixelSize / FontAtlas::kBakeSize, w = 0;
    for (size_t i = 0; i < line.size();)
        w += advanceOf(font, nextCodepoint(line, i), scale);
    return w;
}

TextLayout layoutText(const FontAtlas& font, std::string_view text, Rect2 rect, float pixelSize,
                      TextAlignment alignment) {
    TextLayout out;
    if (text.empty() || !(pixelSize > 0))
        return out;
    const float scale = pixelSize / FontAtlas::kBakeSize;
    std::vector<Line> lines = breakLines(font, text, scale, std::max(rect.width, 0.0f));
    out.lines = static_cast<int>(lines.size());
    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on the enum running row by row, three columns to a row: value 5 is column 2, row 1,
    // so middle right.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // top is the upper edge of the text block, with y up. In a rectangle from 0 to 100, a block 40
    // high starts at 100 for upper, 70 for middle and 40 for lower.
    float top = rect.y + rect.height;
    if (row == 1)
        top = rect.y + rect.height / 2 + blockHeight / 2;
    else if (row == 2)
        top = rect.y + blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        out.width = std::max(out.width, line.width);
        float baseline = top - font.ascent() * scale - lineHeight * static_cast<float>(li);
        float pen = rect.x;
        if (column == 1)
            pen = rect.x + (rect.width - line.width) / 2;
        else if (column == 2)
            pen = rect.x + rect.width - line.width;
        for (uint32_t cp : line.cps) {
            const FontAtlas::Glyph* g = font.glyphOrFallback(cp);
            if (!g)
                continue;
            // Glyphs with nothing to show, such as a space, add no quad but still advance the pen.
            if (g->visible) {
                // The glyph box includes the distance field's padding.
                out.quads.push_back({pen + g->x0 * scale, baseline + g->y0 * scale,
                                     pen + g->x1 * scale, baseline + g->y1 * scale, g->u0, g->v0,
                                     g->u1, g->v1});
            }
            pen += g->advance * scale;
        }
    }
    return out;
}

}  // namespace sl
