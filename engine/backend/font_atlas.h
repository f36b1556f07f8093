// Glyphs of a TrueType font baked with stb_truetype into one signed-distance
// texture, so interface text stays sharp at every size from one bake. Covers
// Latin-1 and the usual typographic marks (quotes, dashes, ellipsis, euro).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sl {

class FontAtlas {
public:
    /// One glyph at the bake size: its box relative to the pen on the
    /// baseline (pixels, y up), its place in the atlas (0..1, v down) and the
    /// pen advance.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        /// False for blanks (space): nothing to draw.
        bool visible = false;
    };

    static constexpr int kAtlasSize = 1024;
    /// Pixel height the glyphs are baked at; drawing scales from it.
    static constexpr float kBakeSize = 40.0f;
    /// Distance (pixels at the bake size) the field reaches beyond an edge.
    static constexpr int kPadding = 6;

    /// Bakes the font file; null with a message when it cannot be used.
    static std::unique_ptr<FontAtlas> load(const std::string& path, std::string& error);
    static std::unique_ptr<FontAtlas> fromMemory(std::span<const uint8_t> ttf, std::string& error);

    /// The glyph of a code point, or null when the atlas has none.
    const Glyph* glyph(uint32_t codepoint) const;
    /// The glyph to draw for a code point: its own, else '?'.
    const Glyph* glyphOrFallback(uint32_t codepoint) const;
    /// Line metrics at the bake size: ascent above the baseline, descent
    /// below it (positive), gap between lines.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    /// Distance between baselines at the bake size.
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    /// One byte a texel, kAtlasSize x kAtlasSize, top row first; 128 on an edge.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

/// Decodes the next UTF-8 code point of `s` at `i` (advancing i by at least
/// one byte); U+FFFD for a malformed sequence.
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace sl
