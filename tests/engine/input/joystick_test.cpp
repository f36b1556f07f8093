// The joystick's axes from a finger drag, the keyboard, a controller and the
// automation hold, and which of them wins.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_registration.h"
#include "engine/input/input_system.h"
#include "engine/input/joystick.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

void expectAxes(const Joystick& js, float h, float v) {
    EXPECT_NEAR(js.horizontal(), h, 1e-4f);
    EXPECT_NEAR(js.vertical(), v, 1e-4f);
}

class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        registerInputComponents(registry);
        input = &ensureInputSystem(world);
        ui->setScreenSize({1080, 1920});  // two pixels per canvas unit
        // The stick's area is the lower half of the screen; its ring (radius
        // 75 units, 150 pixels) appears under the finger.
        Object& area = stretched(*canvasObject, "Joystick");
        area.getComponent<UiRect>()->anchorMax = {1, 0.5f};
        area.addComponent<Image>().color = Color::clear();
        js = &area.addComponent<Joystick>();
        Object& ring = rectObject(area, "Ring", {0.5f, 0.5f}, {}, {150, 150});
        ring.addComponent<Image>().raycastTarget = false;
        Object& knob = rectObject(ring, "Knob", {0.5f, 0.5f}, {}, {60, 60});
        knob.addComponent<Image>().raycastTarget = false;
        js->background = ring.getComponent<UiRect>();
        js->handle = knob.getComponent<UiRect>();
        frames(1);  // start: the ring hides until a finger comes
    }
    Object& ring() { return js->background->object(); }

    InputSystem* input = nullptr;
    Joystick* js = nullptr;
};

TEST_F(JoystickTest, DragMovesTheStickUpToItsRadiusAndReleaseReturnsToZero) {
    EXPECT_FALSE(ring().activeSelf());
    const Vec2 press{300, 400};
    ui->pointerDown(press);
    EXPECT_TRUE(ring().activeSelf());
    EXPECT_TRUE(js->dragging());
    Rect2 r = ui->screenRect(ring()).value();
    EXPECT_NEAR(r.center().x, press.x, 1e-3f);
    EXPECT_NEAR(r.center().y, press.y, 1e-3f);
    expectAxes(*js, 0, 0);

    struct Step {
        Vec2 offset;  // pixels from the press
        float h, v;
    };
    const Step steps[] = {
        {{75, 0}, 0.5f, 0},                // half the radius
        {{0, -150}, 0, -1},                // exactly the radius
        {{600, 0}, 1, 0},                  // past it: clamped
        {{300, 300}, 0.70711f, 0.70711f},  // diagonal: length 1
        {{-30, 60}, -0.2f, 0.4f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.offset.x << "," << s.offset.y);
        ui->pointerMove(press + s.offset);
        expectAxes(*js, s.h, s.v);
        // The knob sits at the stick's value times the radius (canvas units).
        EXPECT_NEAR(js->handle->anchoredPosition.x, s.h * 75, 1e-2f);
        EXPECT_NEAR(js->handle->anchoredPosition.y, s.v * 75, 1e-2f);
    }

    ui->pointerUp(press + Vec2{-30, 60});
    expectAxes(*js, 0, 0);
    EXPECT_FALSE(js->dragging());
    EXPECT_FALSE(ring().activeSelf());
    EXPECT_EQ(js->handle->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(JoystickTest, DeadZoneAndAxisOptionsShapeTheDrag) {
    js->deadZone = 0.2f;
    ui->pointerDown({300, 400});
    ui->pointerMove({320, 400});  // 20 of 150 pixels: inside the dead zone
    expectAxes(*js, 0, 0);
    js->axisOptions = JoystickAxes::Horizontal;
    ui->pointerMove({375, 700});
    expectAxes(*js, 0.5f, 0);
    ui->pointerUp({375, 700});
}

TEST_F(JoystickTest, KeysAndTheControllerFeedTheAxesWhileNoFingerHoldsIt) {
    input->keyEvent(Key::W, true);
    expectAxes(*js, 0, 1);
    input->keyEvent(Key::D, true);
    expectAxes(*js, 0.70711f, 0.70711f);
    input->keyEvent(Key::W, false);
    input->keyEvent(Key::D, false);
    expectAxes(*js, 0, 0);
    input->keyEvent(Key::Left, true);
    expectAxes(*js, -1, 0);

    input->setGamepadConnected(true);
    input->setGamepadSticks({0.5f, -0.5f}, {});
    expectAxes(*js, 0.5f, -0.5f);  // the controller before the keys
    input->setGamepadSticks({0.1f, 0}, {});
    expectAxes(*js, -1, 0);  // a resting stick inside its dead zone leaves the keys
    input->setGamepadSticks({3, NAN}, {});
    expectAxes(*js, 1, 0);
    js->gamepad = false;
    expectAxes(*js, -1, 0);

    // A finger on the stick wins over both.
    ui->pointerDown({300, 400});
    ui->pointerMove({300, 475});
    expectAxes(*js, 0, 0.5f);
    ui->pointerUp({300, 475});
    expectAxes(*js, -1, 0);
    js->keyboard = false;
    expectAxes(*js, 0, 0);
}

TEST_F(JoystickTest, HoldsWinOverEverythingAndTheSystemHoldOutlivesTheJoystick) {
    input->keyEvent(Key::W, true);
    ui->pointerDown({300, 400});
    ui->pointerMove({450, 400});
    js->setHeld(0.25f, -1);
    expectAxes(*js, 0.25f, -1);
    js->setHeld(5, NAN);
    expectAxes(*js, 1, 0);
    js->releaseHeld();
    expectAxes(*js, 1, 0);  // the finger again
    ui->pointerUp({450, 400});

    input->holdStick({0, -0.5f});
    expectAxes(*js, 0, -0.5f);
    js->object().setActive(false);
    expectAxes(*js, 0, 0);  // a hidden stick reads nothing
    js->object().setActive(true);
    expectAxes(*js, 0, -0.5f);

    // A new scene's joystick obeys the same hold.
    world.destroy(js->object());
    frames(1);
    Object& other = stretched(*canvasObject, "Joystick2");
    other.addComponent<Image>();
    auto& js2 = other.addComponent<Joystick>();
    expectAxes(js2, 0, -0.5f);
    input->releaseStick();
    expectAxes(js2, 0, 1);  // back to the W key
}

TEST_F(JoystickTest, AStickHiddenUnderAFingerComesBackAtRest) {
    ui->pointerDown({300, 400});
    ui->pointerMove({600, 400});
    expectAxes(*js, 1, 0);
    js->object().setActive(false);
    ui->pointerMove({700, 400});
    js->object().setActive(true);
    expectAxes(*js, 0, 0);
    ui->pointerUp({700, 400});

    ui->pointerDown({500, 500});  // and takes a new finger as usual
    ui->pointerMove({500, 350});
    expectAxes(*js, 0, -1);
    ui->pointerUp({500, 350});
}

TEST_F(JoystickTest, ASecondFingerPressesAButtonWhileTheFirstHoldsTheStick) {
    Button& kill = button(*canvasObject, "Kill", {150, -300});  // over the stick's area
    int kills = 0;
    kill.onClick.addListener([&] { ++kills; });
    ui->pointerDown({300, 400}, 0);
    ui->pointerMove({450, 400}, 0);
    Vec2 k = centreOf(kill.object());
    ui->pointerDown(k, 1);
    ui->pointerUp(k, 1);
    EXPECT_EQ(kills, 1);
    expectAxes(*js, 1, 0);

    // Another finger on the stick's area does not take the stick over.
    ui->pointerDown({100, 100}, 2);
    ui->pointerMove({100, 400}, 2);
    ui->pointerUp({100, 400}, 2);
    expectAxes(*js, 1, 0);
    ui->pointerUp({450, 400}, 0);
    expectAxes(*js, 0, 0);
}

}  // namespace
}  // namespace sl::test
