// Rectangular masks: what lies below a mask is drawn and takes the pointer
// only inside its rectangle, masks inside masks clip to their overlap, and a
// list scrolled under its mask hides the cards that left the view.
#include <gtest/gtest.h>

#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

class MaskTest : public UiFixture {
protected:
    const UiDrawItem* itemOf(const std::vector<UiDrawItem>& items, const Object& o) {
        for (const UiDrawItem& i : items)
            if (&i.graphic->object() == &o)
                return &i;
        return nullptr;
    }
};

TEST_F(MaskTest, AMaskClipsWhatLiesBelowItAndNestedMasksIntersect) {
    // The canvas is the 540 x 960 screen; the outer mask is 200 x 100 at its
    // centre, over a free image.
    Object& free = rectObject(*canvasObject, "Free", {0.5f, 0.5f}, {}, {400, 40});
    free.addComponent<Image>();
    Object& outer = rectObject(*canvasObject, "Outer", {0.5f, 0.5f}, {}, {200, 100});
    outer.addComponent<RectMask>();
    Object& inner = rectObject(outer, "Inner", {0.5f, 0.5f}, {80, 0}, {100, 200});
    inner.addComponent<RectMask>();
    Object& deep = rectObject(inner, "Deep", {0.5f, 0.5f}, {}, {300, 300});
    deep.addComponent<Image>();
    Object& sibling = rectObject(outer, "Sibling", {0.5f, 0.5f}, {}, {400, 40});
    sibling.addComponent<Image>();

    const std::vector<UiDrawItem> items = ui->drawList();
    const UiDrawItem* d = itemOf(items, deep);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->clipped);
    // Outer spans x 170..370, y 430..530; inner x 300..400, y 380..580.
    EXPECT_EQ(d->clip, (Rect2{300, 430, 70, 100}));
    const UiDrawItem* s = itemOf(items, sibling);
    EXPECT_TRUE(s->clipped);
    EXPECT_EQ(s->clip, (Rect2{170, 430, 200, 100}));
    EXPECT_FALSE(itemOf(items, free)->clipped);

    // Only the visible part takes the pointer: outside the clip the free
    // image below is hit.
    EXPECT_EQ(ui->raycast({330, 520}), deep.getComponent<Image>());
    EXPECT_EQ(ui->raycast({390, 520}), nullptr);
    EXPECT_EQ(ui->raycast({200, 480}), sibling.getComponent<Image>());
    EXPECT_EQ(ui->raycast({120, 480}), free.getComponent<Image>());

    // A mask that is switched off clips nothing.
    inner.getComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(itemOf(ui->drawList(), deep)->clip, (Rect2{170, 430, 200, 100}));
    outer.getComponent<RectMask>()->setEnabled(false);
    EXPECT_FALSE(itemOf(ui->drawList(), deep)->clipped);
}

TEST_F(MaskTest, MasksThatDoNotMeetLeaveNothingToHit) {
    Object& a = rectObject(*canvasObject, "A", {0.5f, 0.5f}, {-200, 0}, {100, 100});
    a.addComponent<RectMask>();
    Object& b = rectObject(a, "B", {0.5f, 0.5f}, {300, 0}, {100, 100});
    b.addComponent<RectMask>();
    Object& img = stretched(b, "Image");
    img.addComponent<Image>();
    const std::vector<UiDrawItem> items = ui->drawList();
    EXPECT_TRUE(itemOf(items, img)->clip.empty());
    EXPECT_EQ(ui->raycast(centreOf(img)), nullptr);
}

TEST_F(MaskTest, ACardScrolledOutOfTheViewCannotBeTapped) {
    Object& view = rectObject(*canvasObject, "List", {0.5f, 0.5f}, {}, {300, 100});
    view.addComponent<Image>();
    view.addComponent<RectMask>();
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.vertical = false;
    Object& content = view.addChild(world.createDetached("Content"));
    auto& c = content.addComponent<UiRect>();
    c.setAnchors({0, 0}, {0, 1});
    c.pivot = {0, 0.5f};
    c.sizeDelta = {900, 0};
    scroll.content = &c;
    Button& near = button(content, "Near");
    near.object().getComponent<UiRect>()->setAnchors({0, 0.5f}, {0, 0.5f});
    near.object().getComponent<UiRect>()->anchoredPosition = {110, 0};
    Button& far = button(content, "Far");
    far.object().getComponent<UiRect>()->setAnchors({0, 0.5f}, {0, 0.5f});
    far.object().getComponent<UiRect>()->anchoredPosition = {700, 0};

    EXPECT_TRUE(ui->tapObject(near.object()).ok);
    EXPECT_FALSE(ui->tapObject(far.object()).ok);
    scroll.setHorizontalNormalizedPosition(1);
    EXPECT_FALSE(ui->tapObject(near.object()).ok);
    EXPECT_TRUE(ui->tapObject(far.object()).ok);
}

class WheelTest : public UiFixture {
protected:
    WheelTest() {
        // A 300 x 100 view over a 900-wide list that scrolls across only.
        Object& view = rectObject(*canvasObject, "List", {0.5f, 0.5f}, {}, {300, 100});
        view.addComponent<Image>();
        scroll = &view.addComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->scrollSensitivity = 60;
        Object& content = view.addChild(world.createDetached("Content"));
        auto& c = content.addComponent<UiRect>();
        c.setAnchors({0, 0}, {0, 1});
        c.pivot = {0, 0.5f};
        c.sizeDelta = {900, 0};
        scroll->content = &c;
        card = &button(content, "Card");
    }
    ScrollRect* scroll = nullptr;
    Button* card = nullptr;
};

TEST_F(WheelTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
    const Vec2 over = centreOf(scroll->object());
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // Towards the user: on through the list, 60 of its 600 hidden units a step,
    // also when the pointer is over a card in it.
    EXPECT_TRUE(ui->scroll(centreOf(card->object()), {0, -1}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.1f, 1e-5f);
    EXPECT_TRUE(ui->scroll(over, {0, -2}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.3f, 1e-5f);
    EXPECT_TRUE(ui->scroll(over, {1, 0}));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.4f, 1e-5f);
    ui->scroll(over, {0, -100});
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    ui->scroll(over, {0, 100});
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // Elsewhere nothing takes it.
    EXPECT_FALSE(ui->scroll({5, 5}, {0, -1}));
    scroll->setEnabled(false);
    EXPECT_FALSE(ui->scroll(over, {0, -1}));
}

}  // namespace
}  // namespace sl::test
