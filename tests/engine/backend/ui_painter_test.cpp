// Interface geometry from the draw list: order and batching by texture,
// colours with tints and group alpha, fills, slicing, kept aspect, raw
// pictures' texture rectangle and text scaled with the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/backend/font_atlas.h"
#include "engine/backend/ui_painter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

// Paints a small canvas into vertices and batches and checks the numbers, with no graphics device
// involved. FakeResources answers the painter's texture and font requests from a map with fixed
// ids, so a batch can be recognised by its texture. Tests build images or text under the canvas
// object, then call paint(), which presents the interface and runs a new painter over its draw
// list. Positions are in screen pixels with y up, and a plain rectangle takes six vertices, which
// the counts and indices in the tests rely on.
constexpr uint32_t kWhite = 1, kFontTexture = 2;

/// Textures by name with fixed ids; the font is the real DejaVu if present.
class FakeResources : public UiResources {
public:
    std::map<std::string, UiTexture> pictures;
    // Null when the font is missing or fails to load; font() then has nothing to offer and the
    // text test skips itself.
    const FontAtlas* atlas = sharedAtlas();

    /// Baked once for all tests.
    static const FontAtlas* sharedAtlas() {
        // The initialiser runs on the first call only, and later fixtures get the same atlas. The
        // static keeps ownership, so callers must not delete the pointer.
        static std::unique_ptr<FontAtlas> baked = [] {
            std::string error;
            const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
            return std::filesystem::exists(path) ? FontAtlas::load(path, error) : nullptr;
        }();
        return baked.get();
    }
    uint32_t whiteTexture() override { return kWhite; }
    // Sprites are found by name, in the same map as the raw pictures; an unknown name gives
    // nullopt.
    std::optional<UiTexture> spriteTexture(const Sprite& s) override { return find(s.name); }
    std::optional<UiTexture> namedTexture(std::string_view name) override {
        return find(std::string(name));
    }
    std::optional<Font> font(std::string_view name) override {
        if (name != "DejaVuSans" || !atlas)
            return std::nullopt;
        return Font{atlas, kFontTexture};
    }

private:
    std::optional<UiTexture> find(const std::string& name) {
        auto it = pictures.find(name);
        if (it == pictures.end())
            return std::nullopt;
        return it->second;
    }
};

class UiPainterTest : public UiFixture {
protected:
    UiPainterTest() {
        // Texture 10, 100 x 50, without borders.
        res.pictures["pic"] = {10, 100, 50, {0, 0, 0, 0}};
        // Texture 11, 64 x 64, with borders of 16 and 8 texels for the slicing test.
        res.pictures["pill"] = {11, 64, 64, {16, 8, 16, 8}};
    }

    /// An image of `size` centred on the canvas, optionally with a sprite.
    Image& image(const std::string& name, Vec2 size, const std::string& sprite = "") {
        Object& o = rectObject(*canvasObject, name, {0.5f, 0.5f}, {}, size);
        auto& img = o.addComponent<Image>();
        if (!sprite.empty()) {
            // at() throws for a name not in the map, so a misspelt sprite stops the test instead
            // of drawing plain white.
            const UiTexture& t = res.pictures.at(sprite);
            img.sprite.asset =
                std::make_shared<Sprite>(Sprite{sprite, sprite + ".png", t.width, t.height});
            img.sprite.name = sprite;
        }
        return img;
    }

    UiGeometry paint() {
        // Must come before drawList() is read, so that the list reflects what the test has just
        // changed.
        ui->present();
        UiGeometry g;
        // A new painter each time, so nothing carries over from an earlier paint; only the
        // resources are shared.
        UiPainter(res).paint(*ui, ui->drawList(), g);
        return g;
    }

    /// The box around the vertices of batch `b`.
    static Rect2 boxOf(const UiGeometry& g, size_t b) {
        // Starts inside out, so the first vertex sets all four sides.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        const UiBatch& batch = g.batches.at(b);
        for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
            x0 = std::min(x0, g.vertices[i].x);
            y0 = std::min(y0, g.vertices[i].y);
            x1 = std::max(x1, g.vertices[i].x);
            y1 = std::max(y1, g.vertices[i].y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    FakeResources res;
};

TEST_F(UiPainterTest, KeepsTheDrawOrderAndBatchesByTexture) {
    Image& a = image("A", {100, 100});
    a.color = {1, 0, 0, 1};
    image("B", {50, 50});  // white as well: joins A's batch
    image("C", {40, 40}, "pic");
    // White again, but it can't join the first batch: it would then be drawn before C and end up
    // beneath it.
    Image& d = image("D", {30, 30});
    d.color = {0, 0, 1, 0.5f};
    UiGeometry g = paint();
    ASSERT_EQ(g.batches.size(), 3u);
    EXPECT_EQ(g.batches[0].texture, kWhite);
    EXPECT_EQ(g.batches[0].count, 12u) << "two rectangles";
    EXPECT_EQ(g.batches[1].texture, 10u);
    EXPECT_EQ(g.batches[2].texture, kWhite);
    EXPECT_FALSE(g.batches[1].distanceField);
    // Screen 540 x 960, canvas scale 1: A is centred, 100 across.
    EXPECT_EQ(boxOf(g, 0), (Rect2{220, 430, 100, 100}));
    EXPECT_EQ(g.vertices[0].r, 1);
    EXPECT_EQ(g.vertices[0].g, 0);
    // The last vertex belongs to D, the last image added.
    EXPECT_EQ(g.vertices.back().a, 0.5f);
    // The sprite's picture runs top row first: the bottom edge samples v = 1.
    const UiVertex& firstOfC = g.vertices[g.batches[1].first];
    // C is 40 high around the screen's middle at 480, so its bottom edge is at 460.
    EXPECT_EQ(firstOfC.y, 460);
    EXPECT_EQ(firstOfC.v, 1);
}

TEST_F(UiPainterTest, MaskedItemsGetTheirClipAndBatchesBreakWhereTheClipChanges) {
    Image& free = image("Free", {40, 40});
    Object& mask = rectObject(*canvasObject, "Mask", {0.5f, 0.5f}, {}, {100, 100});
    mask.addComponent<RectMask>();
    // Twice as wide as the mask, so the clip matters: it spans x 170..370 against the mask's
    // 220..320.
    Object& in = rectObject(mask, "In", {0.5f, 0.5f}, {}, {200, 20});
    in.addComponent<Image>();
    // Centred 300 above the middle, it spans y 770..790, far over the mask's top at 530.
    Object& out = rectObject(mask, "Out", {0.5f, 0.5f}, {0, 300}, {20, 20});
    out.addComponent<Image>();
    Image& after = image("After", {10, 10});
    (void)free;
    (void)after;
    // Neither a texture change nor an overlap is needed to break a batch here: the clip alone does
    // it.
    UiGeometry g = paint();
    // Same white texture throughout, yet three batches: free, clipped, free.
    ASSERT_EQ(g.batches.size(), 3u);
    EXPECT_FALSE(g.batches[0].clipped);
    EXPECT_TRUE(g.batches[1].clipped);
    EXPECT_EQ(g.batches[1].clip, (Rect2{220, 430, 100, 100}));
    // The image wholly outside its mask is not drawn at all; the one inside
    // keeps its full shape for the scissor to cut.
    EXPECT_EQ(g.batches[1].count, 6u);
    EXPECT_EQ(boxOf(g, 1), (Rect2{170, 470, 200, 20}));
    EXPECT_FALSE(g.batches[2].clipped);
}

TEST_F(UiPainterTest, ColoursCarryTintsAndGroupAlphaAndInvisibleItemsAreSkipped) {
    Image& tinted = image("Tinted", {100, 100});
    tinted.setStateTint({0.5f, 0.5f, 0.5f, 1});
    // The group sits on the canvas object itself, so its alpha reaches every image below.
    auto& group = canvasObject->addComponent<CanvasGroup>();
    group.setAlpha(0.5f);
    Image& gone = image("Gone", {10, 10});
    gone.color.a = 0;
    UiGeometry g = paint();
    ASSERT_EQ(g.vertices.size(), 6u) << "only the tinted image";
    // White times the tint's 0.5 gives the red; the group's 0.5 goes into alpha only and leaves
    // the colour as it is.
    EXPECT_NEAR(g.vertices[0].r, 0.5f, 1e-6f);
    EXPECT_NEAR(g.vertices[0].a, 0.5f, 1e-6f);
}

TEST_F(UiPainterTest, FilledImagesShowTheirShare) {
    Image& bar = image("Bar", {200, 20}, "pic");
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.setFillAmount(0.25f);
    Image& plain = image("Plain", {100, 100});
    plain.type = ImageType::Filled;
    plain.fillMethod = FillMethod::Radial360;
    plain.setFillAmount(0);
    UiGeometry g = paint();
    ASSERT_EQ(g.batches.size(), 1u) << "an empty fill draws nothing";
    Rect2 box = boxOf(g, 0);
    // A quarter of 200 is 50. The full bar would start at 270 - 100 = 170, and the cut one keeps
    // that left edge.
    EXPECT_NEAR(box.width, 50, 1e-3f);
    EXPECT_NEAR(box.x, 170, 1e-3f);
    float maxU = 0;
    // The largest u is the cut edge; a squeezed picture would still reach 1 there.
    for (const UiVertex& v : g.vertices)
        maxU = std::max(maxU, v.u);
    EXPECT_NEAR(maxU, 0.25f, 1e-5f) << "the picture is cut, not squeezed";
}

TEST_F(UiPainterTest, SlicedImagesKeepTheirBordersAtTheCanvasScale) {
    Image& pill = image("Pill", {200, 100}, "pill");
    pill.type = ImageType::Sliced;
    UiGeometry g = paint();
    ASSERT_EQ(g.vertices.size(), 9u * 6u);
    // The first cell is the bottom-left corner: 16 x 8 texels, one pixel each.
    EXPECT_EQ(g.vertices[1].x - g.vertices[0].x, 16);
    EXPECT_EQ(g.vertices[2].y - g.vertices[1].y, 8);
    EXPECT_NEAR(g.vertices[1].u, 16.0f / 64, 1e-6f);

    ui->setScreenSize({1080, 1920});  // canvas scale 2
    g = paint();
    EXPECT_EQ(g.vertices[1].x - g.vertices[0].x, 32);

    // A middle narrower than its texels takes as many texels as it has
    // pixels, from its centre: minified, the sampler would blur the picture's
    // edges into it and draw a seam.
    pill.object().getComponent<UiRect>()->sizeDelta = {36, 100};  // 72 px, 8 of them middle
    g = paint();
    const UiVertex* middle = &g.vertices[6];  // the bottom row's middle cell
    EXPECT_NEAR(middle[1].x - middle[0].x, 8, 1e-3f);
    EXPECT_NEAR(middle[1].u - middle[0].u, 4.0f / 64, 1e-5f) << "8 pixels, 2 a texel";
    EXPECT_NEAR((middle[1].u + middle[0].u) / 2, 0.5f, 1e-5f);
    EXPECT_NEAR(g.vertices[1].u, 16.0f / 64, 1e-6f) << "the corners keep their texels";

    // Smaller than its borders: they shrink to fit, nothing turns inside out.
    pill.object().getComponent<UiRect>()->sizeDelta = {10, 100};
    g = paint();
    for (size_t i = 0; i + 5 < g.vertices.size(); i += 6)
        EXPECT_GE(g.vertices[i + 1].x, g.vertices[i].x);
    EXPECT_NEAR(boxOf(g, 0).width, 20, 1e-3f);
}

TEST_F(UiPainterTest, KeptAspectAndRawPictures) {
    Image& wide = image("Wide", {100, 100}, "pic");  // 100 x 50 picture
    // The 2:1 picture fits a 100 x 100 box at 100 x 50, so it is centred with its bottom at 480 -
    // 25 = 455.
    wide.preserveAspect = true;
    Object& rawObject = rectObject(*canvasObject, "Raw", {0, 0}, {50, 50}, {100, 100});
    auto& raw = rawObject.addComponent<RawImage>();
    raw.texture = "pic";
    // Half the picture across, from 0.25 to 0.75, and two repeats upwards.
    raw.uvRect = {0.25f, 0, 0.5f, 2};
    UiGeometry g = paint();
    ASSERT_EQ(g.batches.size(), 1u) << "both use the same texture";
    // Vertices 0 and 2 are opposite corners, enough to rebuild the rectangle. boxOf() won't do,
    // since both pictures share the batch.
    Rect2 first{g.vertices[0].x, g.vertices[0].y, g.vertices[2].x - g.vertices[0].x,
                g.vertices[2].y - g.vertices[0].y};
    EXPECT_EQ(first, (Rect2{220, 455, 100, 50}));
    // The raw picture starts after the first image's six vertices. The pointer looks into
    // g.vertices, so it must not be used once g is painted again.
    const UiVertex* r = &g.vertices[6];
    EXPECT_EQ(r[0].u, 0.25f);
    EXPECT_EQ(r[1].u, 0.75f);
    // v is flipped against uvRect: the bottom edge is 1 - 0 = 1 and the top edge 1 - 2 = -1.
    EXPECT_EQ(r[0].v, 1) << "uvRect counts from the picture's bottom";
    EXPECT_EQ(r[2].v, -1) << "past 1 repeats";

    raw.texture = "missing";
    g = paint();
    EXPECT_EQ(g.batches.back().texture, kWhite) << "a missing texture draws the colour";
}

TEST_F(UiPainterTest, TextIsDrawnFromTheDistanceFieldAndScalesWithTheCanvas) {
    if (!res.atlas)
        GTEST_SKIP() << "DejaVu is not installed";
    Object& o = rectObject(*canvasObject, "Label", {0.5f, 0.5f}, {}, {300, 60});
    auto& text = o.addComponent<Text>();
    text.text = "Retry";
    text.fontSize = 30;
    text.alignment = TextAlignment::MiddleCenter;
    UiGeometry g = paint();
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_TRUE(g.batches[0].distanceField);
    EXPECT_EQ(g.batches[0].texture, kFontTexture);
    // Five letters, one quad of six vertices each.
    EXPECT_EQ(g.batches[0].count, 5u * 6u);
    float width = boxOf(g, 0).width;

    ui->setScreenSize({1080, 1920});
    g = paint();
    // Glyph padding is part of the box and scales too, so the whole width doubles.
    EXPECT_NEAR(boxOf(g, 0).width, 2 * width, 0.5f);

    text.font = "NoSuchFont";
    // FakeResources returns nullopt for this name, and the painter then leaves the text out
    // instead of using another font.
    EXPECT_TRUE(paint().vertices.empty()) << "no font, no text";
}

}  // namespace
}  // namespace sl::test
