// The per-frame input state: presses and releases show in exactly the frame
// after they happen, from real pointers, automation taps and keys alike.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

/// Logs what the input system reports during each frame's step.
class InputProbe : public Component {
public:
    std::vector<std::string> frames;

protected:
    void onUpdate() override {
        const InputSystem* in = world().system<InputSystem>();
        std::string s;
        s += in->pointerPressedThisFrame() ? 'P' : '-';
        s += in->pointerReleasedThisFrame() ? 'R' : '-';
        s += in->pointerHeld() ? 'H' : '-';
        s += ' ';
        s += in->keyPressedThisFrame(Key::Escape) ? 'p' : '-';
        s += in->keyReleasedThisFrame(Key::Escape) ? 'r' : '-';
        s += in->keyHeld(Key::Escape) ? 'h' : '-';
        frames.push_back(s);
    }
};

class InputStateTest : public UiFixture {
protected:
    InputStateTest() {
        input = &ensureInputSystem(world);
        probe = &world.createObject("Probe").addComponent<InputProbe>();
        frames(1);
        probe->frames.clear();
    }
    InputSystem* input = nullptr;
    InputProbe* probe = nullptr;
};

using Frames = std::vector<std::string>;

TEST_F(InputStateTest, PointerAndKeyEdgesLastOneFrame) {
    ui->pointerDown({10, 10});
    frames(2);
    ui->pointerUp({12, 10});
    input->keyEvent(Key::Escape, true);
    frames(2);
    input->keyEvent(Key::Escape, false);
    input->keyEvent(Key::Escape, false);  // repeats change nothing
    frames(1);
    EXPECT_EQ(probe->frames, (Frames{"P-H ---", "--H ---", "-R- p-h", "--- --h", "--- -r-"}));
    EXPECT_EQ(input->pointerPosition(), (Vec2{12, 10}));
}

TEST_F(InputStateTest, AQuickTapShowsBothEdgesInOneFrame) {
    Button& b = button(*canvasObject, "Ok");
    ASSERT_TRUE(ui->tapObject(b.object()).ok);  // automation goes through the same pointer
    ui->pointerDown({5, 5}, 1);                 // other fingers are not the primary pointer
    ui->pointerUp({5, 5}, 1);
    frames(2);
    EXPECT_EQ(probe->frames, (Frames{"PR- ---", "--- ---"}));
    EXPECT_EQ(input->pointerPosition(), centreOf(b.object()));
}

TEST_F(InputStateTest, LostFocusReleasesEverything) {
    input->keyEvent(Key::Escape, true);
    input->setGamepadConnected(true);
    input->gamepadButtonEvent(GamepadButton::A, true);
    frames(1);
    input->releaseAll();
    frames(1);
    EXPECT_EQ(probe->frames, (Frames{"--- p-h", "--- -r-"}));
    EXPECT_FALSE(input->gamepadButtonHeld(GamepadButton::A));
}

}  // namespace
}  // namespace sl::test
