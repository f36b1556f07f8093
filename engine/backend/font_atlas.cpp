// Signed-distance glyph baking with stb_truetype, packed with stb_rect_pack.
#include "engine/backend/font_atlas.h"

#include "engine/backend/font_check.h"

#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace sl {

namespace {

/// Latin-1 plus the marks texts use most beyond it.
std::vector<uint32_t> bakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 0x20; c < 0x7F; ++c)
        cps.push_back(c);
    // The gap from 0x7F to 0x9F holds control characters, which have nothing to draw.
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                       0x20ACu, 0x2190u, 0x2192u, 0x2605u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

// Field value on the outline. With kPadding 6 it falls by 128 / 6, about 21.3, per pixel outward:
// 64 at 3 pixels outside and 0 at 6.
constexpr uint8_t kOnEdge = 128;

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read font '" + path + "'";
        return nullptr;
    }
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    auto atlas = fromMemory(ttf, error);
    if (!atlas)
        error = "font " + path + " refused: " + error;
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::fromMemory(std::span<const uint8_t> ttf, std::string& error) {
    // stb_truetype reads wherever the file's offsets point: they are checked first.
    if (auto why = checkTrueType(ttf)) {
        error = *why;
        return nullptr;
    }
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    auto atlas = std::make_unique<FontAtlas>();
    // Font units to pixels, from the font's ascent minus descent. With 800 and -200 the scale is
    // 40 / 1000 = 0.04, giving an ascent of 32 and, after the sign flip, a descent of 8.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = ascent * scale;
    atlas->descent_ = -descent * scale;
    atlas->lineGap_ = gap * scale;

    struct Baked {
        uint32_t cp;
        unsigned char* sdf = nullptr;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        float advance = 0;
    };
    std::vector<Baked> baked;
    std::vector<stbrp_rect> rects;
    for (uint32_t cp : bakedCodepoints()) {
        int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. It is kept for U+FFFD alone, so the
        // replacement character always has an entry, while other absent characters are left to
        // glyphOrFallback.
        if (glyphIndex == 0 && cp != 0xFFFD)
            continue;  // the font lacks it
        Baked b{cp};
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &adv, &lsb);
        b.advance = adv * scale;
        b.sdf =
            stbtt_GetGlyphSDF(&info, scale, glyphIndex, kPadding, kOnEdge,
                              static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &b.xoff, &b.yoff);
        stbrp_rect r{};
        // The id leads back to the baked entry, so the copy loop does not depend on the order of
        // the rectangles.
        r.id = static_cast<int>(baked.size());
        // One spare texel to the right and below separates neighbours, so filtered sampling does
        // not pick up the next glyph. Blanks have no bitmap and take no room.
        r.w = b.sdf ? b.w + 1 : 0;
        r.h = b.sdf ? b.h + 1 : 0;
        rects.push_back(r);
        baked.push_back(b);
    }
    stbrp_context ctx;
    // One node per column of the atlas is what stb_rect_pack needs to pack at full width
    // precision.
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_init_target(&ctx, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
    bool packed = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) != 0;
    atlas->pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // Runs even when packing failed, because each bitmap is freed in here; the failure is reported
    // only afterwards.
    for (const stbrp_rect& r : rects) {
        Baked& b = baked[static_cast<size_t>(r.id)];
        Glyph g;
        g.advance = b.advance;
        if (b.sdf && r.was_packed) {
            for (int y = 0; y < b.h; ++y) {
                for (int x = 0; x < b.w; ++x)
                    atlas->pixels_[static_cast<size_t>(r.y + y) * kAtlasSize + r.x + x] =
                        b.sdf[y * b.w + x];
            }
            g.visible = true;
            g.x0 = static_cast<float>(b.xoff);
            g.x1 = static_cast<float>(b.xoff + b.w);
            // The bitmap's y runs down and the glyph box's runs up, so top and bottom swap: yoff
            // -30 with height 36 gives y0 = -6 and y1 = 30.
            g.y0 = static_cast<float>(-(b.yoff + b.h));
            g.y1 = static_cast<float>(-b.yoff);
            g.u0 = static_cast<float>(r.x) / kAtlasSize;
            g.v0 = static_cast<float>(r.y) / kAtlasSize;
            g.u1 = static_cast<float>(r.x + b.w) / kAtlasSize;
            g.v1 = static_cast<float>(r.y + b.h) / kAtlasSize;
        }
        if (b.sdf)
            stbtt_FreeSDF(b.sdf, nullptr);
        // Blanks are stored too, with visible false, because text layout still needs their
        // advance.
        atlas->glyphs_[b.cp] = g;
    }
    if (!packed) {
        error = "the glyphs do not fit the atlas";
        return nullptr;
    }
    // glyphOrFallback ends at '?', so with this check it never returns null for an atlas that was
    // handed out.
    if (!atlas->glyph('?')) {
        error = "the font has no '?'";
        return nullptr;
    }
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    return it == glyphs_.end() ? nullptr : &it->second;
}

const FontAtlas::Glyph* FontAtlas::glyphOrFallback(uint32_t cp) const {
    if (const Glyph* g = glyph(cp))
        return g;
    return glyph('?');
}

uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must ensure i is below s.size(). Advancing before any validation guarantees that
    // a decoding loop makes progress on malformed text.
    unsigned char b = byte(i++);
    if (b < 0x80)
        return b;
    // Number of continuation bytes. Lead bytes 0x80 to 0xC1 are refused: they are stray
    // continuations or could only encode ASCII in two bytes. Values from 0xF8 up fall into the
    // 0xE0 case here and are corrected on the next line.
    int extra = (b >= 0xF0 && b < 0xF8) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC2) ? 1 : -1;
    if (b >= 0xF8)
        extra = -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so cp goes
    // 0x2, 0x82, 0x20AC.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80)
            return 0xFFFD;  // the next byte starts a new sequence: keep it
        cp = (cp << 6) | (byte(i) & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace sl
