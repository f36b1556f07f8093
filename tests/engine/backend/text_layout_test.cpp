// Text layout over the real DejaVu font: wrapping at spaces, explicit line
// breaks, alignment of the block, and UTF-8 decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/backend/text_layout.h"

namespace sl::test {
namespace {

// Lays out short strings with glyph metrics from an installed system font and checks line counts,
// widths and the outer edges of the glyph quads. The font atlas is loaded once for the suite and
// shared by the layout tests, which are skipped when it could not be had. Edges are found by
// scanning the quads, and tests take the padding off with pad() before comparing with the
// rectangle. The decoder test uses no fixture, so it runs even without the font.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // A failed load leaves the pointer null just as a missing file does, so both cases end in
        // a skip. release() hands the atlas to the raw static pointer, which TearDownTestSuite
        // deletes.
        if (std::filesystem::exists(kFont))
            font = FontAtlas::load(kFont, error).release();
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override {
        if (!font)
            GTEST_SKIP() << "DejaVu is not installed";
    }

    // Glyph boxes carry the distance field's padding around the ink.
    static float pad(float size) { return FontAtlas::kPadding * size / FontAtlas::kBakeSize; }
    // Returns the 1e9 start value when there are no quads, so it is only meaningful for text with
    // visible glyphs.
    static float left(const TextLayout& l) {
        float x = 1e9f;
        for (const auto& q : l.quads)
            x = std::min(x, q.x0);
        return x;
    }
    static float right(const TextLayout& l) {
        float x = -1e9f;
        for (const auto& q : l.quads)
            x = std::max(x, q.x1);
        return x;
    }
    // y grows upwards, so the top is the largest y1 and the bottom the smallest y0.
    static float top(const TextLayout& l) {
        float y = -1e9f;
        for (const auto& q : l.quads)
            y = std::max(y, q.y1);
        return y;
    }
    static float bottom(const TextLayout& l) {
        float y = 1e9f;
        for (const auto& q : l.quads)
            y = std::min(y, q.y0);
        return y;
    }

    static FontAtlas* font;
};

FontAtlas* TextLayoutTest::font = nullptr;

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    const Rect2 wide{0, 0, 1000, 100};
    TextLayout one = layoutText(*font, "stay out of sight", wide, 20, TextAlignment::UpperLeft);
    EXPECT_EQ(one.lines, 1);
    // 4 + 3 + 2 + 5 letters make 14.
    EXPECT_EQ(one.quads.size(), 14u) << "one quad a visible glyph, none for spaces";
    float width = measureLine(*font, "stay out of sight", 20);
    EXPECT_NEAR(one.width, width, 1e-3f);

    // At 60% of the full width the line can't fit whole, but it fits once broken in two.
    Rect2 narrow{0, 0, width * 0.6f, 100};
    TextLayout wrapped =
        layoutText(*font, "stay out of sight", narrow, 20, TextAlignment::UpperLeft);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, narrow.width);
    // Wrapping must not lose or repeat a glyph; only the spaces go without quads.
    EXPECT_EQ(wrapped.quads.size(), one.quads.size());

    // The lines are a, b, an empty one and c: the empty line counts too.
    EXPECT_EQ(layoutText(*font, "a\nb\n\nc", wide, 20, TextAlignment::UpperLeft).lines, 4);
    TextLayout longWord =
        layoutText(*font, "unbreakable", {0, 0, 10, 100}, 20, TextAlignment::UpperLeft);
    EXPECT_EQ(longWord.lines, 1) << "a word wider than the box runs over";
    EXPECT_TRUE(layoutText(*font, "", wide, 20, TextAlignment::UpperLeft).quads.empty());
    EXPECT_TRUE(layoutText(*font, "x", wide, 0, TextAlignment::UpperLeft).quads.empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    const Rect2 r{100, 200, 400, 300};  // x 100..500, y 200..500 (y up)
    const char* text = "Play";
    TextLayout ul = layoutText(*font, text, r, 40, TextAlignment::UpperLeft);
    TextLayout mc = layoutText(*font, text, r, 40, TextAlignment::MiddleCenter);
    TextLayout lr = layoutText(*font, text, r, 40, TextAlignment::LowerRight);
    const float p = pad(40);
    // The tolerance leaves room for the gap a glyph keeps between its origin and its ink.
    EXPECT_NEAR(left(ul) + p, 100, 5);
    EXPECT_LE(top(ul) - p, 500);
    EXPECT_GT(top(ul) - p, 500 - 40) << "the first line hangs from the top";
    // The middle of x 100..500. Padding is the same on both sides and cancels out, so it needs no
    // correction here.
    EXPECT_NEAR((left(mc) + right(mc)) / 2, 300, 5);
    // The middle of y 200..500, with more slack because the quads' box needn't be centred on the
    // line's full height.
    EXPECT_NEAR((top(mc) + bottom(mc)) / 2, 350, 10);
    EXPECT_NEAR(right(lr) - p, 500, 5);
    EXPECT_GE(bottom(lr) + p, 200) << "the line's descent stays inside the box";
    EXPECT_LT(bottom(lr) + p, 200 + 20);
    // The glyphs scale with the size.
    TextLayout big = layoutText(*font, text, r, 80, TextAlignment::UpperLeft);
    EXPECT_NEAR(big.width, 2 * ul.width, 1e-2f);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // For example C3 A9 gives 3 * 64 + 0x29 = 0xE9. Malformed input differs in how much one
    // replacement covers: the truncated E2 82 yields a single U+FFFD for two bytes, while C0 AF
    // yields one for each byte.
    const Case cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},        // é
        {"\xE2\x82\xAC!", {0x20AC, '!'}},  // €
        {"\xF0\x9F\x98\x80", {0x1F600}},   // four bytes
        {"\xC3(", {0xFFFD, '('}},          // cut short: the next byte is kept
        {"\x80x", {0xFFFD, 'x'}},          // a stray continuation byte
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},    // an over-long form
        {"\xE2\x82", {0xFFFD}},            // ends mid-sequence
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: nextCodepoint moves i on, and must take at least one
        // byte even from bad input or this would never end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(nextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST_F(TextLayoutTest, UnknownCharactersFallBackToTheQuestionMark) {
    // U+4E00 is not baked: it takes the question mark's glyph and advance.
    TextLayout a =
        layoutText(*font, "\xE4\xB8\x80", {0, 0, 500, 100}, 30, TextAlignment::UpperLeft);
    TextLayout q = layoutText(*font, "?", {0, 0, 500, 100}, 30, TextAlignment::UpperLeft);
    ASSERT_EQ(a.quads.size(), 1u);
    // An equal u0 means both quads start at the same column of the atlas, hence the same glyph.
    EXPECT_EQ(a.quads[0].u0, q.quads[0].u0);
    EXPECT_NEAR(a.width, q.width, 1e-4f);
    std::string error;
    // Arbitrary bytes that fail the font check; the span is taken from the array, so its length
    // comes along.
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    EXPECT_FALSE(FontAtlas::fromMemory(junk, error));
    EXPECT_EQ(error, "not a TrueType font");
    EXPECT_FALSE(FontAtlas::load("/nowhere/font.ttf", error));
    EXPECT_NE(error.find("cannot read font"), std::string::npos);
}

}  // namespace
}  // namespace sl::test
