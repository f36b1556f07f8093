// The checks a font file passes before stb_truetype reads it: stb_truetype
// trusts every offset and count in the file, so a cut or damaged font would
// make it read past the bytes, recurse without end or bake glyphs of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sl {

/// Why `ttf` is not a TrueType font the atlas can bake, or none. Checked: the
/// table directory and every table against the file's size; the tables the
/// baking reads (head, hhea, maxp, hmtx, loca, glyf, cmap) present and long
/// enough; each glyph's outline or components within its bytes, components
/// naming existing glyphs without cycles; sizes the baking can afford. Font
/// collections and CFF outlines are refused (the game ships TrueType fonts).
std::optional<std::string> checkTrueType(std::span<const std::uint8_t> ttf);

}  // namespace sl
