// Sliders, toggles, scroll bars and scroll views: their value rules, what their
// listeners receive, and dragging them through the pointer routing.
#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

using Calls = std::vector<std::string>;

// Drives sliders, toggles and scroll views on a live canvas, then reads back their values,
// listener records and screen rectangles. The helpers attach an Image before the control so that
// the pointer has something to hit, and return references into the scene. Controls are reached in
// two ways: through slide and tapObject, which report success or an error text, or through
// pointerDown, pointerMove and pointerUp in that order. Listeners append to local vectors and
// bound calls end up in shop->calls, so events can be counted on both sides. ScrollTest adds a
// list and its bar to this fixture.
class ControlsTest : public UiFixture {
protected:
    /// A 400 x 40 slider centred on the canvas, with a background image.
    Slider& slider(float min, float max) {
        Object& o = rectObject(*canvasObject, "Speed", {0.5f, 0.5f}, {}, {400, 40});
        o.addComponent<Image>();
        auto& s = o.addComponent<Slider>();
        s.setRange(min, max);
        return s;
    }
    // Places a 60 x 60 toggle at an offset from the canvas centre. A new toggle starts switched
    // on, and the tests below depend on that.
    Toggle& toggle(const std::string& name, Vec2 pos) {
        Object& o = rectObject(*canvasObject, name, {0.5f, 0.5f}, pos, {60, 60});
        o.addComponent<Image>();
        return o.addComponent<Toggle>();
    }
};

TEST_F(ControlsTest, SlideClampsRoundsAndNotifiesOncePerChange) {
    Slider& s = slider(1, 10);
    std::vector<float> seen;
    // Both the listener and the bound call are attached after setRange, so only changes made by
    // the steps below are recorded.
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    s.onValueChanged.calls = {call("SetSpeed")};  // receives the value as its argument

    struct Step {
        float input;
        bool whole;
        float value;
    };
    // The steps share one slider, so each row starts from the value the row before it left. Seven
    // inputs give five events: the second 4.25 and the final 3.6, which rounds to the 4 already
    // held, change nothing.
    const Step steps[] = {
        {4.25f, false, 4.25f}, {4.25f, false, 4.25f},                   // same value: no event
        {50, false, 10},       {-3, false, 1},        {2.5f, true, 2},  // halves to even
        {3.5f, true, 4},       {3.6f, true, 4},  // rounds to the current value: no event
    };
    for (const Step& st : steps) {
        s.wholeNumbers = st.whole;
        UiResult r = ui->slide(s.object(), st.input);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(s.value(), st.value);
    }
    EXPECT_EQ(seen, (std::vector<float>{4.25f, 10, 1, 2, 4}));
    EXPECT_EQ(shop->calls, (Calls{"SetSpeed(4.250000)", "SetSpeed(10.000000)", "SetSpeed(1.000000)",
                                  "SetSpeed(2.000000)", "SetSpeed(4.000000)"}));

    // NaN is refused rather than clamped to an end of the range. The value is still 4 when it is
    // checked below.
    EXPECT_FALSE(ui->slide(s.object(), NAN).ok);
    s.interactable = false;
    UiResult r = ui->slide(s.object(), 5);
    EXPECT_EQ(r.error, "'Canvas/Speed' is not interactable");
    EXPECT_EQ(s.value(), 4);
    s.interactable = true;
    // The popup fills the canvas and is added later, so it lies over the slider and blocks the
    // slide although the slider is interactable again. The count stays at five because none of the
    // three refused slides sent an event.
    stretched(*canvasObject, "Popup").addComponent<Image>();
    EXPECT_FALSE(ui->slide(s.object(), 5).ok);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ControlsTest, DraggingASliderFollowsThePointerAlongItsDirection) {
    Slider& s = slider(0, 100);
    Object& fill = stretched(s.object(), "Fill");
    // The slider shows its value by moving the anchors of this rectangle: at 75 of 100 its right
    // anchor sits at 0.75.
    s.fillRect = fill.getComponent<UiRect>();
    Rect2 area = ui->screenRect(s.object()).value();  // x 70..470
    float y = area.center().y;

    // Pressing alone already sets the value, with no move needed: 100 of the 400 pixels is 25 on a
    // 0 to 100 range.
    ui->pointerDown({area.x + 100, y});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 25);
    ui->pointerMove({area.x + 300, y});
    EXPECT_FLOAT_EQ(s.value(), 75);
    EXPECT_FLOAT_EQ(fill.getComponent<UiRect>()->anchorMax.x, 0.75f);
    // The pointer is now at x 970, far outside the slider and the 540 wide screen. The slider that
    // took the press keeps following it, and the value stops at 100.
    ui->pointerMove({area.x + 900, y});  // past the end
    EXPECT_FLOAT_EQ(s.value(), 100);
    ui->pointerUp({area.x + 900, y});

    // The same point, a quarter from the left, is three quarters along when the value grows
    // leftwards, hence 75.
    s.direction = SlideDirection::RightToLeft;
    ui->pointerDown({area.x + 100, y});
    EXPECT_FLOAT_EQ(s.value(), 75);
    ui->pointerUp({area.x + 100, y});
}

TEST_F(ControlsTest, ToggleFlipsOnTapAndPassesItsStateToItsCalls) {
    Toggle& t = toggle("Auto", {});
    Object& check = stretched(t.object(), "Check");
    t.graphic = &check.addComponent<Image>();
    t.onValueChanged.calls = {call("SetAuto")};
    ASSERT_TRUE(t.isOn());

    ASSERT_TRUE(ui->tapObject(t.object()).ok);
    EXPECT_FALSE(t.isOn());
    // The check mark is not deactivated when the toggle goes off; its fade drops to 0 instead.
    EXPECT_EQ(t.graphic->fade(), 0.0f);
    ASSERT_TRUE(ui->tapObject(t.object()).ok);
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(shop->calls, (Calls{"SetAuto(false)", "SetAuto(true)"}));

    // The first call switches the toggle off silently, and the second asks for the state it
    // already has. Neither reaches the bound call, so the count stays at two.
    t.setIsOnWithoutNotify(false);
    t.setIsOn(false);
    EXPECT_EQ(shop->calls.size(), 2u);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto& group = canvasObject->addComponent<ToggleGroup>();
    Toggle& a = toggle("A", {-100, 0});
    Toggle& b = toggle("B", {100, 0});
    // Both toggles start on, so B is switched off silently before either joins; the group then
    // begins with A as its one active member.
    b.setIsOnWithoutNotify(false);
    a.setGroup(&group);
    b.setGroup(&group);
    std::vector<std::string> changes;
    a.onValueChanged.addListener([&](bool on) { changes.push_back(on ? "a on" : "a off"); });
    b.onValueChanged.addListener([&](bool on) { changes.push_back(on ? "b on" : "b off"); });

    ASSERT_TRUE(ui->tapObject(b.object()).ok);
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The group switches the old toggle off before the new one reports that it is on, so a
    // listener for "b on" already finds A off.
    EXPECT_EQ(changes, (std::vector<std::string>{"a off", "b on"}));

    // Pressing the one that is on keeps it on and tells nobody.
    ASSERT_TRUE(ui->tapObject(b.object()).ok);
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(changes.size(), 2u);

    // With allowSwitchOff set, the same tap that was ignored above clears the last active toggle
    // and leaves the group with none on.
    group.allowSwitchOff = true;
    ASSERT_TRUE(ui->tapObject(b.object()).ok);
    EXPECT_FALSE(b.isOn());
    EXPECT_FALSE(a.isOn());
}

class ScrollTest : public ControlsTest {
protected:
    ScrollTest() {
        // A 400 x 300 view over a 400 x 900 list, with a vertical scroll bar.
        Object& viewObject = rectObject(*canvasObject, "List", {0.5f, 0.5f}, {}, {400, 300});
        viewObject.addComponent<Image>();
        scroll = &viewObject.addComponent<ScrollRect>();
        Object& contentObject = viewObject.addChild(world.createDetached("Content"));
        auto& c = contentObject.addComponent<UiRect>();
        // Both anchors lie on the top edge of the view and the pivot is at the top, so the content
        // hangs down from there: as wide as the view, 900 high, with 600 units hidden below at the
        // start.
        c.setAnchors({0, 1}, {1, 1});
        c.pivot = {0.5f, 1};
        c.sizeDelta = {0, 900};
        scroll->content = &c;
        scroll->horizontal = false;
        Object& barObject = rectObject(*canvasObject, "Bar", {0.5f, 0.5f}, {220, 0}, {20, 300});
        barObject.addComponent<Image>();
        bar = &barObject.addComponent<Scrollbar>();
        bar->direction = SlideDirection::BottomToTop;
        scroll->verticalScrollbar = bar;
        // Re-enable so the view joins the bar that was set after it was added.
        scroll->setEnabled(false);
        scroll->setEnabled(true);
    }
    Rect2 contentRect() { return ui->screenRect(scroll->content->object()).value(); }
    Rect2 viewRect() { return ui->screenRect(scroll->object()).value(); }

    ScrollRect* scroll = nullptr;
    Scrollbar* bar = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionPlacesTheContentAndTheBarFollows) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // top of the list showing
    EXPECT_FLOAT_EQ(bar->size(), 300.0f / 900);
    EXPECT_FLOAT_EQ(bar->value(), 1);

    std::vector<Vec2> seen;
    scroll->onValueChanged.addListener([&](Vec2 p) { seen.push_back(p); });
    scroll->setNormalizedPosition({1, 0});
    // Position 0 lines up the bottoms, and each step of 0.1 moves the content by 60 of the 600
    // hidden units. So 0.5 puts its bottom 300 below the view's, and -0.1 lifts it 60 above.
    EXPECT_FLOAT_EQ(contentRect().y, viewRect().y);  // bottom ends meet
    EXPECT_FLOAT_EQ(bar->value(), 0);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(contentRect().y, viewRect().y - 300);
    // Past the end is kept, as a slide-in animation needs.
    scroll->setVerticalNormalizedPosition(-0.1f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), -0.1f, 1e-5f);
    EXPECT_NEAR(contentRect().y, viewRect().y + 60, 1e-3f);
    // One event for each of the three position changes, including the one past the end.
    EXPECT_EQ(seen.size(), 3u);

    // The bar drives the view.
    bar->setValue(0.25f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST_F(ScrollTest, DraggingTheListScrollsItAndCancelsTheClickOfAButtonInIt) {
    Button& card = button(scroll->content->object(), "Card");
    // Anchoring the card to the top of the content makes it travel with the list when that
    // scrolls.
    card.object().getComponent<UiRect>()->setAnchors({0.5f, 1}, {0.5f, 1});
    card.object().getComponent<UiRect>()->anchoredPosition = {0, -100};
    int clicks = 0;
    card.onClick.addListener([&] { ++clicks; });
    Vec2 start = centreOf(card.object());

    ui->pointerDown(start);
    ui->pointerMove(start + Vec2{0, 5});  // under the drag threshold
    ui->pointerUp(start + Vec2{0, 5});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    ui->pointerDown(start);
    ui->pointerMove(start + Vec2{0, 150});  // pull the list up by 150 of its 600 hidden units
    // Once the move passes the drag threshold the list takes over the press, so the card is
    // released without a click even though a button was pressed first.
    EXPECT_FALSE(card.isPressed());
    ui->pointerUp(start + Vec2{0, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);

    // Dragging stops at the ends.
    ui->pointerDown(start);
    // Only 450 units are still hidden, so this move overshoots by far. Unlike
    // setVerticalNormalizedPosition, which kept -0.1 in the test above, a drag is held at 0.
    ui->pointerMove(start + Vec2{0, 5000});
    ui->pointerUp(start + Vec2{0, 5000});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
}

}  // namespace
}  // namespace sl::test
