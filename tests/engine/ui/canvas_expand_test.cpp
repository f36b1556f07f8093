// A canvas that expands: whatever the screen's shape, the whole reference
// resolution stays on it, so a centred layout made for a portrait screen is
// never cut off on a wide or a narrow window.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

class CanvasExpand : public UiFixture {};

TEST_F(CanvasExpand, TheWholeReferenceFitsOnEveryShapeOfScreen) {
    struct Case {
        Vec2 screen;
        float factor;
        Vec2 size;  // canvas units
    };
    const Case cases[] = {
        {{540, 960}, 1, {540, 960}},
        {{1080, 1920}, 2, {540, 960}},
        // Wider than the reference: the height decides, the width grows.
        {{900, 700}, 700.0f / 960, {1234.286f, 960}},
        {{1920, 1080}, 1.125f, {1706.667f, 960}},
        // Narrower: the width decides, the height grows.
        {{400, 900}, 400.0f / 540, {540, 1215}},
    };
    canvas->expand = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        canvas->matchWidthOrHeight = 0;  // unused while expanding
        EXPECT_NEAR(canvas->scaleFactor(c.screen), c.factor, 1e-4f);
        EXPECT_NEAR(canvas->size(c.screen).x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas->size(c.screen).y, c.size.y, 1e-2f);
    }
    canvas->referenceResolution = {540, -1};
    EXPECT_EQ(canvas->scaleFactor({900, 700}), 1.0f);
}

TEST_F(CanvasExpand, ACentredPanelOfTheReferenceSizeStaysWhollyOnTheScreen) {
    canvas->expand = true;
    Object& panel = rectObject(*canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {540, 960});
    for (const Vec2 screen : {Vec2{900, 700}, Vec2{400, 900}, Vec2{2560, 1080}, Vec2{300, 1400}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        ui->setScreenSize(screen);
        const Rect2 r = ui->screenRect(panel).value();
        EXPECT_GE(r.x, -1e-3f);
        EXPECT_GE(r.y, -1e-3f);
        EXPECT_LE(r.x + r.width, screen.x + 1e-3f);
        EXPECT_LE(r.y + r.height, screen.y + 1e-3f);
        // And it fills the screen along one side.
        EXPECT_TRUE(std::abs(r.width - screen.x) < 1e-2f || std::abs(r.height - screen.y) < 1e-2f);
    }
}

}  // namespace
}  // namespace sl::test
