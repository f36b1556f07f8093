// Fonts damaged the ways files are: cut short at any point, or with one field
// of a table changed. Each is refused with its reason before stb_truetype reads
// it; the whole font still bakes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/font_atlas.h"
#include "engine/backend/font_check.h"

namespace sl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Tests in this fixture are skipped where this file is not installed.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Bytes readFont() {
    std::ifstream in(kFont, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Font fields are big-endian, so the first byte is the highest. Nothing checks the range: `at` + 3
// must lie inside the buffer.
std::uint32_t u32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// Overwrites in place, so the file's length and every other offset stay as they were.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v >> 16));
    put16(b, at + 2, static_cast<std::uint16_t>(v));
}
/// The directory record of a table (its offset field is at +8, length +12).
std::size_t record(const Bytes& b, const char* tag) {
    // The table count is a 16-bit field at byte 4. Records start after the 12-byte header and take
    // 16 bytes each, so record 2 is at 44.
    const std::size_t tables = std::size_t(b[4]) << 8 | b[5];
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(rec)))
            return rec;
    }
    // A missing tag fails the test but does not end it; the caller goes on with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
std::size_t table(const Bytes& b, const char* tag) {
    return u32(b, record(b, tag) + 8);
}

class FontCheck : public testing::Test {
protected:
    // The skip has to happen in `SetUp` rather than the constructor, so that gtest leaves out the
    // test body.
    void SetUp() override {
        if (!std::filesystem::exists(kFont))
            GTEST_SKIP() << kFont << " is not installed (fonts-dejavu-core)";
        font = readFont();
    }
    // Read afresh for each test, so a test may damage it directly.
    Bytes font;
};

TEST_F(FontCheck, TheSystemFontsPassAndBake) {
    for (const auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(kFont).parent_path())) {
        std::ifstream in(f.path(), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const Bytes other((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(checkTrueType(other), std::nullopt) << f.path();
    }
    std::string error;
    // Shows that the undamaged font bakes, so the refusals in the other tests come from the damage
    // done there.
    EXPECT_NE(FontAtlas::fromMemory(font, error), nullptr) << error;
}

TEST_F(FontCheck, AFontCutShortAnywhereIsRefused) {
    // The sizes probe different stages: an empty file, one byte short of the 12-byte header, the
    // header alone, a cut at 100 that leaves at most five whole directory records (12 + 16 * 5 =
    // 92), and finally only the last byte missing.
    for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{100},
                             std::size_t{2000}, font.size() / 2, font.size() - 1}) {
        const Bytes cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(size));
        std::string error;
        EXPECT_EQ(FontAtlas::fromMemory(cut, error), nullptr) << size << " bytes";
        EXPECT_FALSE(error.empty()) << size << " bytes";
    }
}

TEST_F(FontCheck, ADamagedTableIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a font collection", [](Bytes& b) { put32(b, 0, 0x74746366); }, "font collection"},
        {"CFF outlines", [](Bytes& b) { put32(b, 0, 0x4F54544F); }, "CFF"},
        {"a table past the end",
         [](Bytes& b) { put32(b, record(b, "glyf") + 12, static_cast<std::uint32_t>(b.size())); },
         "table 'glyf' runs past the end"},
        {"no character map", [](Bytes& b) { b[record(b, "cmap")] = 'x'; }, "no 'cmap' table"},
        {"a zero line height",
         [](Bytes& b) {
             // Offsets 4 and 6 hold the ascender and descender; both must be cleared for the line
             // height to come out as 0.
             put16(b, table(b, "hhea") + 4, 0);
             put16(b, table(b, "hhea") + 6, 0);
         },
         "line height of 0"},
        {"more metrics than glyphs", [](Bytes& b) { put16(b, table(b, "hhea") + 34, 0xFFFF); },
         "glyph counts that do not agree"},
        {"glyphs out of order",
         [](Bytes& b) {
             // Long offsets in DejaVu: glyph 2 starts before glyph 1.
             put32(b, table(b, "loca") + 8, 0);
         },
         "lies outside table 'glyf'"},
        {"an unknown location format", [](Bytes& b) { put16(b, table(b, "head") + 50, 7); },
         "unknown glyph location format"},
        {"wrong search fields",
         [](Bytes& b) {
             const std::size_t cmap = table(b, "cmap");
             // Every Unicode subtable DejaVu has is checked; break each format 4 one.
             const std::size_t count = std::size_t(b[cmap + 2]) << 8 | b[cmap + 3];
             for (std::size_t i = 0; i < count; ++i) {
                 // Encoding records are 8 bytes each, after a 4-byte table header, with the
                 // subtable's offset in their second half. That offset counts from the start of
                 // `cmap`, not of the file: for record 1 it is read at `cmap` + 16.
                 const std::size_t sub = cmap + u32(b, cmap + 4 + 8 * i + 4);
                 if (b[sub] == 0 && b[sub + 1] == 4)
                     put16(b, sub + 8, 0xFFFE);
             }
         },
         "wrong search fields"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the cases cannot affect one another.
        Bytes damaged = font;
        c.damage(damaged);
        const auto why = checkTrueType(damaged);
        // Must be an ASSERT, since `why` is dereferenced next; a failure here also ends the
        // remaining cases.
        ASSERT_TRUE(why.has_value()) << c.what;
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.what << ": " << *why;
    }
}

TEST_F(FontCheck, AGlyphMadeOfItselfIsRefused) {
    // The first outline's bytes become a composite whose one part is itself.
    const std::size_t loca = table(font, "loca"), glyf = table(font, "glyf");
    std::uint16_t g = 1;
    // Neighbouring `loca` entries give a glyph's length. The composite built below needs 16 bytes:
    // a 10-byte header, flags (2), part index (2) and two one-byte offsets. Shorter glyphs,
    // including empty ones with equal entries, are passed over so that the edits stay inside one
    // glyph.
    while (u32(font, loca + 4 * (g + 1)) - u32(font, loca + 4 * g) < 16)
        ++g;
    const std::size_t at = glyf + u32(font, loca + 4 * g);
    // A negative contour count marks a composite glyph; the bounding box in the next 8 bytes is
    // left alone.
    put16(font, at, 0xFFFF);       // contours: -1
    put16(font, at + 10, 0x0002);  // flags: x/y offsets in bytes, no more parts
    // Pointing the part back at `g` closes the loop, which a reader following parts without a
    // check would never leave.
    put16(font, at + 12, g);       // the part: itself
    const auto why = checkTrueType(font);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("made of itself"), std::string::npos) << *why;
}

TEST_F(FontCheck, AFileThatIsNoFontIsNamedWhenLoaded) {
    const std::string path = testing::TempDir() + "/Cut.ttf";
    {
        // The inner block closes the stream, so all the bytes are on disk before the font is
        // loaded.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(font.data()), 2000);
    }
    std::string error;
    EXPECT_EQ(FontAtlas::load(path, error), nullptr);
    // The path has to appear in the message, as the reason alone would not tell which file was
    // refused.
    EXPECT_NE(error.find("font " + path + " refused"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace sl
