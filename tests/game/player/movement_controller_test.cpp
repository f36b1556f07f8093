// The kill and teleport buttons, pressed as a finger or the keyboard would.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/common/event_controller.h"
#include "game/player/movement_controller.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Joins both events while enabled and leaves them when disabled. It hears what the buttons raise
// rather than what the player does with it, so the tests can tell a refused press from one that
// was raised but had no effect.
class Presses : public Component {
public:
    int kills = 0;
    // Kept in the order raised, repeats included, so a test can check both how often a teleport
    // was sent and to which pad.
    std::vector<Transform*> teleports;
    void onEnable() override {
        EventController::startKillEvent.join(*this, &Presses::kill);
        EventController::enterTeleport.join(*this, &Presses::teleport);
    }
    void onDisable() override {
        EventController::startKillEvent.leave(*this, &Presses::kill);
        EventController::enterTeleport.leave(*this, &Presses::teleport);
    }
    void kill() { ++kills; }
    void teleport(Transform* t) { teleports.push_back(t); }
};

class MovementControllerTest : public PlayerFixture {
protected:
    // The canvas is put together detached and joins the world last, when both button references
    // are filled in and the teleport button is already off. The click listeners read the members
    // when a click comes, so they depend on this fixture outliving the canvas.
    void SetUp() override {
        ground();
        presses = &world.createObject("Presses").addComponent<Presses>();
        auto canvas = world.createDetached("Interface");
        canvas->addComponent<Canvas>();
        buttons = &canvas->addComponent<MovementController>();
        // The two buttons sit 200 apart and are 120 wide, which leaves a gap of 80, so a tap on
        // one cannot land on the other.
        kill = &buttonOn(*canvas, "Kill", {-100, 0});
        kill->onClick.addListener([this] { buttons->OnClickKillEvent(); });
        Button& tp = buttonOn(*canvas, "Teleport", {100, 0});
        tp.onClick.addListener([this] { buttons->EnterToTeleport(); });
        tp.object().setActive(false);
        buttons->KillButton = kill;
        buttons->TeleportButton = &tp.object();
        world.attachRoot(std::move(canvas));
        pad = &world.createObject("Pad").transform();
    }
    Button& buttonOn(Object& parent, const std::string& name, Vec2 at) {
        Object& o = parent.addChild(world.createDetached(name));
        auto& r = o.addComponent<UiRect>();
        r.anchoredPosition = at;
        r.sizeDelta = {120, 120};
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    // Goes through the UI system instead of calling the click handler, so a button that is greyed
    // out or hidden refuses the tap and the result's ok is false.
    UiResult tapKill() { return world.system<UiSystem>()->tapObject(kill->object()); }
    Object& teleportButton() { return *buttons->TeleportButton.get(); }

    Presses* presses = nullptr;
    MovementController* buttons = nullptr;
    Button* kill = nullptr;
    Transform* pad = nullptr;
};

// The count of raised events shows that a refused tap leaves no trace: it is 1 after the first tap
// and 2 after the fourth, with two refusals between them.
TEST_F(MovementControllerTest, WithADiscTheButtonRefusesASecondPressWithinATenthOfASecond) {
    SharedFlags::weopenType = WeopenType::Disc;
    frames(1);
    ASSERT_TRUE(tapKill().ok);
    EXPECT_EQ(presses->kills, 1);
    EXPECT_FALSE(tapKill().ok) << "greyed out";
    // Three frames have to stay below a tenth of a second for this refusal to hold. The wait of
    // 0.1 s that follows comes on top of them and so ends past the cool-down.
    frames(3);
    EXPECT_FALSE(tapKill().ok);
    gameSeconds(0.1);
    EXPECT_TRUE(tapKill().ok);
    EXPECT_EQ(presses->kills, 2);
}

// Auto-focus is off, so the attack can come from the button alone. The frame after the first tap
// lets the animator take its trigger; a trigger found set at the end would therefore belong to the
// second tap.
TEST_F(MovementControllerTest, WithAKnifeEveryPressIsRaisedButStartsOneAttack) {
    SharedFlags::weopenType = WeopenType::Knife;
    makePlayer({}, false);
    frames(1);
    ASSERT_TRUE(tapKill().ok);
    frames(1);
    ASSERT_EQ(animator->currentState(), "Knife");
    ASSERT_TRUE(tapKill().ok) << "the button stays usable";
    EXPECT_EQ(presses->kills, 2) << "the camera shakes again";
    EXPECT_FALSE(animator->isTriggerSet("attackknife")) << "no second attack";
}

TEST_F(MovementControllerTest, SpaceAndTheControllersAPressTheKillButton) {
    SharedFlags::weopenType = WeopenType::Disc;
    frames(1);
    InputSystem& input = *world.system<InputSystem>();
    input.keyEvent(Key::Space, true);
    frames(1);
    EXPECT_EQ(presses->kills, 1);
    input.keyEvent(Key::Space, false);
    input.setGamepadConnected(true);
    input.gamepadButtonEvent(GamepadButton::A, true);
    frames(1);
    EXPECT_EQ(presses->kills, 1) << "greyed out by the disc's cool-down, as for a finger";
    // The press made during the cool-down is lost, not saved up. The button has to be released and
    // pressed anew, and 0.15 s outlasts the tenth of a second.
    input.gamepadButtonEvent(GamepadButton::A, false);
    gameSeconds(0.15);
    input.gamepadButtonEvent(GamepadButton::A, true);
    frames(1);
    EXPECT_EQ(presses->kills, 2);
    frames(5);
    EXPECT_EQ(presses->kills, 2) << "holding it presses once";
}

// No player is made here, so no attack can hold the teleport back. Stepping on a pad stores it and
// shows the button, stepping off clears both, and a press sends the stored pad and hides the
// button by itself.
TEST_F(MovementControllerTest, ThePadShowsTheTeleportButtonAndItSendsTheLastPadAnnounced) {
    frames(1);
    EventController::teleportCollision.raise(true, pad);
    EXPECT_TRUE(teleportButton().activeSelf());
    EXPECT_EQ(buttons->pad(), pad);
    EventController::teleportCollision.raise(false, nullptr);
    EXPECT_FALSE(teleportButton().activeSelf());
    EXPECT_EQ(buttons->pad(), nullptr);

    EventController::teleportCollision.raise(true, pad);
    ASSERT_TRUE(world.system<UiSystem>()->tapObject(teleportButton()).ok);
    ASSERT_EQ(presses->teleports.size(), 1u);
    EXPECT_EQ(presses->teleports[0], pad);
    EXPECT_FALSE(teleportButton().activeSelf()) << "hidden though the player is still on the pad";
}

// Calls the handler directly, so a refusal comes from the controller's own check and not from a
// button that cannot be tapped. The attack counts as running until walking is allowed again: at
// 0.4 s the enemy is gone but the teleport is still refused, at 0.7 s it goes through.
TEST_F(MovementControllerTest, TheTeleportButtonWaitsForARunningAttack) {
    SharedFlags::weopenType = WeopenType::Knife;
    makePlayer({}, false);
    // Gives the controller the player whose attack it has to wait for.
    buttons->playerEvents = events;
    Object& foe = enemy("Foe", {0, 0, 2});
    frames(1);
    EventController::teleportCollision.raise(true, pad);
    EventController::startKillEvent.raise();
    buttons->EnterToTeleport();
    EXPECT_TRUE(presses->teleports.empty()) << "during the attack";
    gameSeconds(0.4);  // hit and removal done, the clip still holds walking off
    ASSERT_FALSE(foe.activeSelf());
    ASSERT_FALSE(movement->enabled());
    buttons->EnterToTeleport();
    EXPECT_TRUE(presses->teleports.empty());
    EXPECT_TRUE(teleportButton().activeSelf()) << "still there to press afterwards";
    gameSeconds(0.3);
    ASSERT_TRUE(movement->enabled());
    buttons->EnterToTeleport();
    EXPECT_EQ(presses->teleports.size(), 1u);
}

// Won or lost, the level's panels let the field show through their backdrops:
// the buttons leave, and a pad announced afterwards brings none back.
struct End {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*raise)();
};

class ButtonsAtTheEnd : public MovementControllerTest, public ::testing::WithParamInterface<End> {};

// The pad is announced once before the end and once after it. The second announcement is still
// stored, so pad() returns it, but the button stays hidden. Space is tried as well because it
// reaches the kill button without a tap.
TEST_P(ButtonsAtTheEnd, BothLeaveAndStayAway) {
    frames(1);
    EventController::teleportCollision.raise(true, pad);
    ASSERT_TRUE(kill->object().activeInHierarchy());
    ASSERT_TRUE(teleportButton().activeSelf());
    GetParam().raise();
    EXPECT_FALSE(kill->object().activeInHierarchy());
    EXPECT_FALSE(teleportButton().activeSelf());
    EXPECT_FALSE(tapKill().ok);
    EventController::teleportCollision.raise(true, pad);
    EXPECT_FALSE(teleportButton().activeSelf()) << "no pad brings it back";
    EXPECT_EQ(buttons->pad(), pad);
    InputSystem& input = *world.system<InputSystem>();
    input.keyEvent(Key::Space, true);
    frames(1);
    EXPECT_EQ(presses->kills, 0) << "nor does Space press it";
}

// Runs the test once for each ending, under names such as
// Ends/ButtonsAtTheEnd.BothLeaveAndStayAway/won.
INSTANTIATE_TEST_SUITE_P(Ends, ButtonsAtTheEnd,
                         ::testing::Values(End{"won", [] { EventController::gameWin.raise(); }},
                                           End{"lost", [] { EventController::gameLoose.raise(); }}),
                         [](const ::testing::TestParamInfo<End>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sl::game::test
