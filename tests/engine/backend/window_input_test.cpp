// Window events delivered to the interface and input systems: window points
// flipped and scaled to screen pixels, keys, the controller, named actions,
// focus loss, and the pointer ids of fingers.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "engine/backend/pointer_ids.h"
#include "engine/backend/window.h"
#include "engine/backend/window_input.h"
#include "engine/input/input_system.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

using K = WindowEvent::Kind;

// Builds a mouse or touch event in window points, where y runs down from the top. Callers holding
// a screen pixel position must convert it first. The id defaults to 0, the primary pointer.
WindowEvent pointer(K kind, float x, float y, int id = 0) {
    WindowEvent e(kind);
    e.position = {x, y};
    e.pointer = id;
    return e;
}

WindowEvent key(K kind, Key k) {
    WindowEvent e(kind);
    e.key = k;
    return e;
}

// Events go in through win.apply, which passes them on to both the interface and the input system.
// Tests then read the results from ui, input or the flags that apply returns. Key and button edges
// show up once a frame has run.
class WindowInputTest : public UiFixture {
protected:
    WindowInputTest() : input(&ensureInputSystem(world)), win(ui, input) {
        // A high-DPI window: 540 x 960 points, 1080 x 1920 pixels.
        win.setSizes({540, 960}, {1080, 1920});
        // The interface is given the same size as the window's pixel size, so positions from
        // toScreen and positions of interface objects share one coordinate space.
        ui->setScreenSize({1080, 1920});
    }

    // Declared before win because members are initialised in declaration order and win's
    // initialiser reads this pointer.
    InputSystem* input;
    WindowInput win;
};

TEST_F(WindowInputTest, PointsBecomeScreenPixelsFromTheBottomLeft) {
    // The scale is 1080 / 540 = 2 and y is flipped, so (100, 200) gives x = 200 and y = 1920 - 400
    // = 1520.
    EXPECT_EQ(win.toScreen({0, 0}), (Vec2{0, 1920}));
    EXPECT_EQ(win.toScreen({100, 200}), (Vec2{200, 1520}));
    EXPECT_EQ(win.toScreen({540, 960}), (Vec2{1080, 0}));

    // A button near the bottom of the screen is pressed by a click near the
    // bottom of the window.
    Button& b = button(*canvasObject, "Play", {0, -400});  // canvas units, y up
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    frames(1);
    Vec2 centre = centreOf(b.object());
    // This inverts toScreen: pixel y = 1920 - 2 * point y, hence point y = 960 - pixel y / 2.
    Vec2 at{centre.x / 2, 960 - centre.y / 2};  // the same place in window points
    win.apply(pointer(K::PointerDown, at.x, at.y));
    win.apply(pointer(K::PointerUp, at.x, at.y));
    EXPECT_EQ(clicks, 1);
    // Mirrored about the middle of the window, this point would hit the button if the y flip were
    // lost, so the count has to stay at 1.
    win.apply(pointer(K::PointerDown, at.x, 960 - at.y));
    win.apply(pointer(K::PointerUp, at.x, 960 - at.y));
    EXPECT_EQ(clicks, 1) << "the mirrored place is not the button";
    // The pointer position is updated even when the press lands on no button.
    EXPECT_EQ(input->pointerPosition(), win.toScreen({at.x, 960 - at.y}));

    // A resize event carries two sizes, one in position and one split over value and aux. Both are
    // 960 x 540 here, so the scale drops from 2 to 1 and point (960, 0) becomes pixel (960, 540 -
    // 0).
    WindowEvent resized(K::Resized);
    resized.position = {960, 540};
    resized.value = 960;
    resized.aux = 540;
    EXPECT_TRUE(win.apply(resized).resized);
    EXPECT_EQ(win.toScreen({960, 0}), (Vec2{960, 540}));
    EXPECT_EQ(win.drawableSize(), (Vec2{960, 540}));
}

TEST_F(WindowInputTest, TheWheelScrollsTheListUnderTheMouse) {
    Object& view = rectObject(*canvasObject, "List", {0.5f, 0.5f}, {}, {300, 100});
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.horizontal = false;
    Object& content = view.addChild(world.createDetached("Content"));
    auto& c = content.addComponent<UiRect>();
    // Both anchors lie on the view's top edge, so sizeDelta.y is the full height of 500, and the
    // top pivot makes the content hang down from that edge. With a view 100 high, 400 units are
    // left to scroll.
    c.setAnchors({0, 1}, {1, 1});
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 500};
    scroll.content = &c;
    frames(1);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    const Vec2 centre = centreOf(view);
    WindowEvent wheel = pointer(K::Scroll, centre.x / 2, 960 - centre.y / 2);
    wheel.aux = -2;  // two steps towards the user: on down the list
    win.apply(wheel);
    // One wheel step moves 40 units. Two steps are 80 of the 400 scrollable units, taking the
    // position from 1 (the top) to 0.8.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1 - 2 * 40.0f / 400, 1e-5f);
    wheel.position = {5, 5};  // not over the list
    win.apply(wheel);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.8f, 1e-5f);
}

TEST_F(WindowInputTest, KeysAndTheControllerReachTheInputSystemAndItsActions) {
    EXPECT_FALSE(win.apply(key(K::KeyDown, Key::Space)).back);
    frames(1);
    EXPECT_TRUE(input->keyHeld(Key::Space));
    // No bindings are set up in this test, so "kill" answers to Space, and further down to the
    // controller's A button, through the input system's own defaults.
    EXPECT_TRUE(input->actionPressedThisFrame("kill"));
    frames(1);
    EXPECT_FALSE(input->actionPressedThisFrame("kill")) << "only in the frame after the press";
    EXPECT_TRUE(input->actionHeld("kill"));
    win.apply(key(K::KeyUp, Key::Space));
    frames(1);
    EXPECT_FALSE(input->actionHeld("kill"));
    EXPECT_FALSE(input->actionHeld("jump")) << "unknown actions are never held";

    EXPECT_TRUE(win.apply(key(K::KeyDown, Key::Escape)).back);
    // Back is raised by the key going down and not by its release, so one tap of Escape gives a
    // single back.
    EXPECT_FALSE(win.apply(key(K::KeyUp, Key::Escape)).back);
    EXPECT_TRUE(win.apply(WindowEvent(K::Quit)).quit);

    win.apply(WindowEvent(K::GamepadAdded));
    WindowEvent axis(K::GamepadAxis);
    axis.axis = 1;
    axis.value = 0.8f;  // SDL: pushed down is positive
    win.apply(axis);
    axis.axis = 0;
    axis.value = -0.5f;
    win.apply(axis);
    // The vertical axis is negated so that up is positive, turning 0.8 into -0.8. The horizontal
    // axis keeps its sign.
    EXPECT_NEAR(input->gamepadAxes().y, -0.8f, 1e-6f);
    EXPECT_NEAR(input->gamepadAxes().x, -0.5f, 1e-6f);
    WindowEvent a(K::GamepadButtonDown);
    a.button = GamepadButton::A;
    EXPECT_FALSE(win.apply(a).back);
    frames(1);
    EXPECT_TRUE(input->actionPressedThisFrame("kill"));
    WindowEvent start(K::GamepadButtonDown);
    start.button = GamepadButton::Start;
    EXPECT_TRUE(win.apply(start).back);
    win.apply(WindowEvent(K::GamepadRemoved));
    // Unplugging has to zero the axes itself, since no further axis event arrives to centre the
    // stick.
    EXPECT_EQ(input->gamepadAxes(), (Vec2{0, 0}));
}

TEST_F(WindowInputTest, LosingFocusLetsGoOfEverything) {
    win.apply(pointer(K::PointerDown, 10, 10, 0));
    win.apply(pointer(K::PointerDown, 20, 20, 1));
    win.apply(key(K::KeyDown, Key::W));
    frames(1);
    // Asserted first, because the checks after the focus loss would pass trivially if nothing had
    // been held.
    ASSERT_TRUE(ui->pointerHeld(0));
    ASSERT_TRUE(ui->pointerHeld(1));
    ASSERT_TRUE(input->keyHeld(Key::W));
    win.apply(WindowEvent(K::FocusLost));
    EXPECT_FALSE(ui->pointerHeld(0));
    EXPECT_FALSE(ui->pointerHeld(1));
    EXPECT_FALSE(input->keyHeld(Key::W));
    EXPECT_FALSE(input->pointerHeld());
}

// Ids by step: 501 takes 0 and 502 takes 1. Lifting 501 frees 0, which the mouse then holds, so
// 503 gets 2. Once the mouse is up, 504 reuses 0, while 502 keeps 1 throughout.
TEST(PointerIds, FingersTakeTheLowestFreeIdAndTheMouseKeepsZero) {
    PointerIds ids;
    EXPECT_EQ(ids.fingerDown(501), 0) << "the first finger is the primary pointer";
    EXPECT_EQ(ids.fingerDown(502), 1);
    EXPECT_EQ(ids.fingerDown(501), 0) << "a finger already down keeps its id";
    EXPECT_EQ(ids.fingerUp(501), 0);
    EXPECT_EQ(ids.fingerUp(501), std::nullopt);
    ids.mouseDown();
    EXPECT_EQ(ids.fingerDown(503), 2) << "0 is the held mouse, 1 the other finger";
    ids.mouseUp();
    EXPECT_EQ(ids.fingerDown(504), 0);
    EXPECT_EQ(ids.finger(502), 1);
    EXPECT_EQ(ids.finger(999), std::nullopt);
}

TEST(WindowKeys, SdlKeycodesMapToTheKeysTheGameUses) {
    // Letters and digits are sampled at the ends of their ranges, keypad Enter shares the key of
    // the main one, and std::nullopt marks keycodes that map to no key.
    const std::pair<int32_t, std::optional<Key>> cases[] = {
        {SDLK_a, Key::A},
        {SDLK_w, Key::W},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},
        {SDLK_9, Key::Digit9},
        {SDLK_UP, Key::Up},
        {SDLK_LEFT, Key::Left},
        {SDLK_SPACE, Key::Space},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_F11, std::nullopt},
        {SDLK_F1, std::nullopt},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(keyFromSdl(code), expected) << "keycode " << code;
}

}  // namespace
}  // namespace sl::test
