// Canvas scaling to the screen and rectangle layout with anchors, pivots and
// scales; draw order and group alpha in the draw list.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

// Compares rectangles, scale factors and draw items with values worked out by hand for a 540 x 960
// canvas. A test builds objects under canvasObject, asks ui for the resulting screen rectangle or
// draw list, changes one input and asks again. Canvas units become pixels through the scale
// factor, so most figures can be followed from anchors and offsets in units, then multiplied by
// that factor. The origin is at the bottom left and y grows upwards.
class LayoutTest : public UiFixture {};

// Compares within a thousandth of a pixel, since anchors and scale factors go through float
// arithmetic.
void expectRect(const Rect2& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST_F(LayoutTest, CanvasScalesWithTheScreenBlendingWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
        Vec2 size;  // canvas units
    };
    // The blend is geometric, not a plain average: 3.5556 times 1.125 is 4, whose square root is
    // 2, while the average would be about 2.34. The canvas size is the screen divided by the
    // factor, so 1920 x 1080 at 2 gives 960 x 540.
    const Case cases[] = {
        {{540, 960}, 0.5f, 1, {540, 960}},
        {{1080, 1920}, 0.5f, 2, {540, 960}},
        {{1080, 1920}, 0, 2, {540, 960}},
        // Landscape: width grows 3.56x, height 1.125x; the balanced blend gives 2.
        {{1920, 1080}, 0.5f, 2, {960, 540}},
        {{1920, 1080}, 0, 1920.0f / 540, {540, 303.75f}},
        {{1920, 1080}, 1, 1.125f, {1706.667f, 960}},
        // Matches outside 0..1 are clamped.
        {{1920, 1080}, 7, 1.125f, {1706.667f, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(c.screen), c.factor, 1e-4f);
        EXPECT_NEAR(canvas->size(c.screen).x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas->size(c.screen).y, c.size.y, 1e-2f);
    }
    // A reference side of zero cannot be divided by, so the factor falls back to 1.
    canvas->referenceResolution = {0, 960};
    EXPECT_EQ(canvas->scaleFactor({1080, 1920}), 1.0f);
}

TEST_F(LayoutTest, AnchorsPivotsAndPositionsPlaceRectanglesInTheirParent) {
    // A panel inset by 20 on every side, then a badge in its top-right corner.
    Object& panel = stretched(*canvasObject, "Panel");
    // sizeDelta is added to the span between the anchors, so on a stretched rectangle a negative
    // value shrinks it: 540 - 40 = 500 wide and 960 - 40 = 920 high.
    panel.getComponent<UiRect>()->sizeDelta = {-40, -40};
    Object& badge = rectObject(panel, "Badge", {1, 1}, {-10, -10}, {100, 50});
    badge.getComponent<UiRect>()->pivot = {1, 1};
    // A bar along the bottom of the panel, full width, 60 high.
    Object& bar = panel.addChild(world.createDetached("Bar"));
    auto& barRect = bar.addComponent<UiRect>();
    barRect.setAnchors({0, 0}, {1, 0});
    barRect.pivot = {0.5f, 0};
    barRect.sizeDelta = {0, 60};

    expectRect(ui->screenRect(panel).value(), 20, 20, 500, 920);
    // The panel's top-right corner is at (520, 940). The offset of -10 moves the badge's own
    // top-right corner to (510, 930), and taking off 100 x 50 gives (410, 880).
    expectRect(ui->screenRect(badge).value(), 410, 880, 100, 50);
    expectRect(ui->screenRect(bar).value(), 20, 20, 500, 60);

    ui->setScreenSize({1080, 1920});  // everything doubles in pixels
    expectRect(ui->screenRect(badge).value(), 820, 1760, 200, 100);

    // Landscape: the canvas is 960 x 540 units; anchors follow the new shape.
    ui->setScreenSize({1920, 1080});
    // The factor is 2 here as well, so the panel is 960 - 40 = 920 by 540 - 40 = 500 units, or
    // 1840 x 1000 pixels. The bar takes the new width but keeps its height of 60 units, 120
    // pixels.
    expectRect(ui->screenRect(panel).value(), 40, 40, 1840, 1000);
    expectRect(ui->screenRect(bar).value(), 40, 40, 1840, 120);
}

TEST_F(LayoutTest, TransformScaleShrinksARectangleAroundItsPivotAndItsChildren) {
    Object& box = rectObject(*canvasObject, "Box", {0.5f, 0.5f}, {0, 0}, {200, 100});
    Object& inner = stretched(box, "Inner");
    box.transform().setLocalScale({0.5f, 0.5f, 1});
    // The centre stays at (270, 480) while the size halves to 100 x 50, so the corner moves to
    // (220, 455). The stretched child inherits the scale and matches it.
    expectRect(ui->screenRect(box).value(), 220, 455, 100, 50);
    expectRect(ui->screenRect(inner).value(), 220, 455, 100, 50);
    box.transform().setLocalScale({0, 0, 1});
    // A scale of zero still yields a rectangle, only an empty one; having no value is kept for the
    // cases in the next test.
    EXPECT_TRUE(ui->screenRect(box).value().empty());
}

TEST_F(LayoutTest, ObjectsOffAnEnabledCanvasHaveNoRectangle) {
    Object& box = rectObject(*canvasObject, "Box", {0.5f, 0.5f}, {}, {10, 10});
    Object& loose = world.createObject("Loose");
    // A UiRect alone is not enough: this object has no canvas above it, so there is nothing to lay
    // it out against.
    loose.addComponent<UiRect>();
    EXPECT_TRUE(ui->screenRect(box).has_value());
    EXPECT_FALSE(ui->screenRect(loose).has_value());
    canvas->setEnabled(false);
    EXPECT_FALSE(ui->screenRect(box).has_value());
    // The canvas is switched back on first, so that the inactive box is the only possible cause of
    // the last result.
    canvas->setEnabled(true);
    box.setActive(false);
    EXPECT_FALSE(ui->screenRect(box).has_value());
}

TEST_F(LayoutTest, DrawListFollowsSortOrderThenSceneOrderAndMultipliesGroupAlpha) {
    Object& back = stretched(*canvasObject, "Back");
    auto& backImage = back.addComponent<Image>();
    Object& front = stretched(*canvasObject, "Front");
    auto& frontImage = front.addComponent<Image>();
    Object& child = stretched(front, "Child");
    auto& childText = child.addComponent<Text>();
    auto& group = front.addComponent<CanvasGroup>();
    group.setAlpha(0.5f);
    auto& inner = child.addComponent<CanvasGroup>();
    inner.setAlpha(0.5f);

    Object& overlayRoot = world.createObject("Overlay");
    auto& overlayCanvas = overlayRoot.addComponent<Canvas>();
    auto& overlayImage = stretched(overlayRoot, "Shade").addComponent<Image>();

    // Fetches the list afresh on each call, so a changed sort order shows up in the next
    // comparison.
    auto order = [&] {
        std::vector<const Graphic*> out;
        for (const auto& item : ui->drawList())
            out.push_back(item.graphic);
        return out;
    };
    // Equal sort orders: the later root is drawn last (on top).
    EXPECT_EQ(order(),
              (std::vector<const Graphic*>{&backImage, &frontImage, &childText, &overlayImage}));
    overlayCanvas.sortOrder = -1;
    EXPECT_EQ(order(),
              (std::vector<const Graphic*>{&overlayImage, &backImage, &frontImage, &childText}));
    auto items = ui->drawList();
    // With the overlay now first, index 2 is the front image under one group, and index 3 is the
    // text under both: 0.5 x 0.5 = 0.25. Ignoring parent groups leaves the text only its own 0.5.
    EXPECT_FLOAT_EQ(items[2].groupAlpha, 0.5f);
    EXPECT_FLOAT_EQ(items[3].groupAlpha, 0.25f);
    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(ui->drawList()[3].groupAlpha, 0.5f);

    // Alpha is kept in [0, 1] however a fade steps past its end.
    for (int i = 0; i < 101; ++i)
        group.setAlpha(group.alpha() - 0.01f);
    // The fade starts at 0.5, so about fifty steps reach the end and the rest push against it. The
    // comparison is exact because clamping removes any rounding remainder.
    EXPECT_EQ(group.alpha(), 0.0f);
}

TEST_F(LayoutTest, ImageFillAmountStaysInRange) {
    auto& image = stretched(*canvasObject, "Bar").addComponent<Image>();
    image.type = ImageType::Filled;
    for (int i = 0; i < 25; ++i)
        image.setFillAmount(image.fillAmount() + 0.05f);
    // Twenty-five steps of 0.05 add up to 1.25, enough to pass the upper end from any start within
    // the range.
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-3);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    image.setFillAmount(NAN);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace sl::test
