// Walking, facing, the enemy lock, falling, the end of a level and the
// far-enemy culling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// These tests walk a simulated player through the real movement code: they hold a stick or press
// keys, run frames or game seconds, then compare position, facing and animator values with worked
// numbers. The first fixture lays the ground, sets the weapon flag and makes the player before the
// tests begin. The culling fixture leaves that to each test, which adds its enemies first. Wins,
// losses, locks and settings arrive through the shared EventController, so the component must be
// enabled when an event is raised. Walking distances leave out height, so settling or sinking does
// not count as walking.
float horizontal(Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

class PlayerMovementTest : public PlayerFixture {
protected:
    void SetUp() override {
        ground();
        // A weapon in use, so that nothing is equipped behind the test's back.
        SharedFlags::weopenType = WeopenType::Knife;
        makePlayer();
        frames(30);  // settle on the floor
    }
};

TEST_F(PlayerMovementTest, AnyTiltWalksAtTheFullSpeedOnlyTheAnimationFollowsTheTilt) {
    struct Case {
        float x, y;
    };
    // The tilts are 1, 0.5 and about 0.21, yet each must cover 8 * 0.5 = 4 units. The passes run
    // on from one another, so the start position is read afresh each time.
    for (const Case c : {Case{0, 1}, Case{0.5f, 0}, Case{0.15f, -0.15f}}) {
        SCOPED_TRACE(testing::Message() << "stick " << c.x << ", " << c.y);
        const Vec3 start = position();
        stick->setHeld(c.x, c.y);
        gameSeconds(0.5);
        const Vec3 moved = position() - start;
        EXPECT_NEAR(horizontal(moved), 4.0f, 0.05f) << "8 units per second";
        // Stick x maps to world x and stick y to world z, so {0.15, -0.15} must move along about
        // (0.707, 0, -0.707).
        const Vec3 expected = Vec3{c.x, 0, c.y}.normalized();
        EXPECT_NEAR(moved.x / horizontal(moved), expected.x, 1e-3f);
        EXPECT_NEAR(moved.z / horizontal(moved), expected.z, 1e-3f);
        const float tilt = std::sqrt(c.x * c.x + c.y * c.y);
        // The animator gets the distance of one full-speed frame scaled by the tilt: half a tilt
        // gives 4 * kDt although the body still moves 8 * kDt.
        EXPECT_NEAR(animator->getFloat("speed"), tilt * kDt * 8, 1e-4f);
        EXPECT_NEAR(position().y, 0, 0.02f) << "stays on the floor";
    }
}

TEST_F(PlayerMovementTest, AReleasedStickKeepsPositionAndFacing) {
    stick->setHeld(1, 0);
    gameSeconds(0.3);
    stick->setHeld(0, 0);
    // An odd rate is set by hand so that the 1 expected at the end has to come from the movement
    // code.
    animator->speed = 0.5f;
    // One frame lets the release take effect before the resting position and facing are recorded.
    frames(1);
    const Vec3 at = position();
    const Vec3 facing = forward();
    EXPECT_NEAR(facing.x, 1, 1e-3f);
    frames(30);
    // Exact equality is meant here: a tolerance would let a slow drift through.
    EXPECT_EQ(position(), at);
    EXPECT_EQ(forward(), facing);
    EXPECT_EQ(animator->getFloat("speed"), 0);
    EXPECT_EQ(animator->speed, 1) << "the playback rate goes back to 1";
}

TEST_F(PlayerMovementTest, FacingSwingsTowardTheStickAndTurnsRoundFromStraightBehind) {
    // The player faces +z; the stick points straight back. Factors of a half
    // and below used to blend along the facing line only (or to nothing).
    for (const float factor : {0.1f, 0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(testing::Message() << "speedRotation " << factor);
        // Each factor starts again from +z, so that the stick is exactly opposite the facing.
        player->transform().setRotation(Quat::identity());
        movement->speedRotation = factor;
        stick->setHeld(0, -1);
        frames(1);
        // A plain blend cannot leave the line: at 0.25 it gives 0.75 - 0.25 = 0.5 along +z, the
        // old facing again, and at 0.5 it gives a zero vector with no direction.
        EXPECT_GT(angleBetween(forward(), Vec3::forward()), 1.0f)
            << "the first frame already turns";
        frames(120);
        EXPECT_LT(angleBetween(forward(), Vec3::back()), 0.5f);
        EXPECT_NEAR(forward().y, 0, 1e-4f);
        stick->setHeld(0, 0);
        frames(1);
    }
}

TEST_F(PlayerMovementTest, AnAutoFocusLockStopsStickTurningButNotWalking) {
    Object& foe = enemy("Foe", {0, 0, 15});
    const Vec3 start = position();
    // The raised target is what sets the lock; the foe merely standing there is not relied on.
    EventController::canKill.raise(&foe.transform(), 3);
    EXPECT_TRUE(movement->enemyLocked());
    stick->setHeld(1, 0);
    frames(10);
    EXPECT_GT(position().x - start.x, 1.0f) << "still walks";
    EXPECT_NEAR(angleBetween(forward(), Vec3::forward()), 0, 1e-3f) << "but does not turn";

    // Losing the target gives the turning back in the same frame.
    EventController::canKill.raise(nullptr, 0);
    frames(1);
    EXPECT_NEAR(forward().x, 1, 1e-3f);

    // So does the locked enemy's object going inactive.
    stick->setHeld(0, 1);
    frames(2);
    EventController::canKill.raise(&foe.transform(), 3);
    stick->setHeld(-1, 0);
    frames(2);
    EXPECT_NEAR(forward().z, 1, 1e-3f);
    // The test raises no event this time: the lock has to lapse because its target is inactive.
    foe.setActive(false);
    frames(1);
    EXPECT_NEAR(forward().x, -1, 1e-3f);
}

TEST_F(PlayerMovementTest, WithAutoFocusOffALockDoesNotStopTurning) {
    // The switch is turned off before the target is raised, so the same event that locks in the
    // test above must leave the player free to turn.
    events->AutoFocuse = false;
    Object& foe = enemy("Foe", {0, 0, 15});
    EventController::canKill.raise(&foe.transform(), 3);
    EXPECT_FALSE(movement->enemyLocked());
    stick->setHeld(1, 0);
    frames(1);
    EXPECT_NEAR(forward().x, 1, 1e-3f);
}

TEST_F(PlayerMovementTest, OffALedgeThePlayerSinksAtAConstantSpeedWhileWalking) {
    player->transform().setPosition({0, 0, 39.5f});
    frames(2);
    stick->setHeld(0, 1);
    frames(12);  // past the edge
    // Measuring starts once he is over the edge, so the whole second is spent sinking.
    const Vec3 start = position();
    gameSeconds(1);
    const Vec3 moved = position() - start;
    // Falling from rest under gravity would cover only about 4.9 units in the first second, so
    // 9.81 tells a constant speed from an accelerating one.
    EXPECT_NEAR(moved.y, -9.81f, 0.2f) << "9.81 units per second, without acceleration";
    EXPECT_NEAR(moved.z, 8, 0.05f);
}

TEST_F(PlayerMovementTest, AfterAWinThePlayerFacesBackEveryFrameAndIgnoresTheStick) {
    EventController::gameWin.raise();
    stick->setHeld(1, 0);
    const Vec3 at = position();
    frames(20);
    // The stick stays held for all 20 frames, so an unchanged position shows that the win blocks
    // walking and not merely turning.
    EXPECT_EQ(position(), at);
    EXPECT_NEAR(forward().z, -1, 1e-4f);
    EXPECT_EQ(animator->getFloat("speed"), 0);

    // The pose still takes hold after a kill animation had walking off while
    // the win was announced: the profile's state says so.
    EXPECT_TRUE(movement->won());
}

TEST_F(PlayerMovementTest, TheProfileStateWinAloneHoldsTheVictoryPose) {
    Singleton& p = profile();
    frames(1);
    movement->setEnabled(false);
    EventController::gameWin.raise();  // not heard: walking is off
    // The state is written by hand because the disabled component missed the event. It is the one
    // sign of the win left to find.
    p.state = GameState::win;
    movement->setEnabled(true);
    stick->setHeld(1, 0);
    const Vec3 at = position();
    frames(5);
    // The win flag stays false, which proves that the pose below comes from the profile's state.
    EXPECT_FALSE(movement->won());
    EXPECT_EQ(position(), at);
    EXPECT_NEAR(forward().z, -1, 1e-4f);
}

TEST_F(PlayerMovementTest, AfterALossThePlayerStaysWhereHeIs) {
    EventController::gameLoose.raise();
    // A loss switches the component off, whereas a win leaves it running to hold the pose.
    EXPECT_FALSE(movement->enabled());
    stick->setHeld(1, 0);
    const Vec3 at = position();
    frames(20);
    EXPECT_EQ(position(), at);
}

TEST_F(PlayerMovementTest, TheSettingsSpeedLastsUntilWalkingIsEnabledAgain) {
    // The first argument becomes the walking speed, so one second covers 5 units.
    EventController::sendSettingData.raise(5, 0.5f, true, false);
    stick->setHeld(1, 0);
    Vec3 start = position();
    gameSeconds(1);
    EXPECT_NEAR(position().x - start.x, 5, 0.05f);
    // A kill animation switches walking off and on.
    movement->setEnabled(false);
    // Enabling puts the speed back to 8, so whatever toggles this component also drops the speed
    // from the settings.
    movement->setEnabled(true);
    start = position();
    gameSeconds(1);
    EXPECT_NEAR(position().x - start.x, 8, 0.05f);
}

// --- Far-enemy culling ---

class CullingTest : public PlayerFixture {
protected:
    // The pointers do not own anything: the world holds the object, so they are good only while it
    // exists.
    struct Foe {
        Object* root;
        EnnemiePatrol* patrol;
        Animator* own;
        SkinnedMeshRenderer* body;
    };
    Foe foe(const std::string& name, Vec3 position) {
        auto o = world.createDetached(name);
        o->setTag("Ennemie");
        o->transform().setPosition(position);
        Foe f{};
        f.own = &o->addComponent<Animator>();
        f.patrol = &o->addComponent<EnnemiePatrol>();
        // The renderer sits on a child while the animator is on the root, so culling has to reach
        // below the tagged object.
        auto mesh = world.createDetached("Body");
        f.body = &mesh->addComponent<SkinnedMeshRenderer>();
        o->addChild(std::move(mesh));
        f.root = &world.attachRoot(std::move(o));
        return f;
    }
    static bool drawn(const Foe& f) { return f.own->enabled() && f.body->enabled(); }
    // This is not the opposite of drawn: a foe with just one of its two parts switched off is
    // neither, and fails both checks.
    static bool hidden(const Foe& f) { return !f.own->enabled() && !f.body->enabled(); }
};

TEST_F(CullingTest, EnemiesWithin22UnitsAnimateAndDrawFartherOnesDoNot) {
    ground();
    SharedFlags::weopenType = WeopenType::Knife;
    // Exactly 22 units still counts as near, while 22.01 is already too far.
    const Foe near = foe("Near", {22, 0, 0});
    const Foe far = foe("Far", {0, 0, -22.01f});
    const Foe off = foe("Off", {0, 0, 40});
    off.root->setActive(false);  // switched-off enemies are culled too
    makePlayer();
    frames(1);
    EXPECT_TRUE(drawn(far)) << "nothing happens before the first pass";
    // 0.12 s is just over one interval of 0.1 s, so a pass has run by then.
    gameSeconds(0.12);
    EXPECT_TRUE(drawn(near));
    EXPECT_TRUE(hidden(far));
    EXPECT_TRUE(hidden(off));

    // It runs again every 0.1 s: the far one comes back when the player nears.
    player->transform().setPosition({0, 0, -5});
    // From z = -5 the far foe is 17.01 units away, well inside the limit.
    gameSeconds(0.12);
    EXPECT_TRUE(drawn(far));
}

TEST_F(CullingTest, CullingGoesOnAfterThePlayerIsSwitchedOffAndOnAgain) {
    ground();
    SharedFlags::weopenType = WeopenType::Knife;
    const Foe far = foe("Far", {0, 0, 30});
    makePlayer();
    gameSeconds(0.12);
    ASSERT_TRUE(hidden(far));
    // A teleport switches the player off and puts him down elsewhere.
    player->setActive(false);
    frames(2);
    // He is moved while inactive. The foe at z = 30 is then 10 units away, so the next pass must
    // bring it back.
    player->transform().setPosition({0, 0, 20});
    player->setActive(true);
    gameSeconds(0.12);
    EXPECT_TRUE(drawn(far));
    player->transform().setPosition({0, 0, 0});
    gameSeconds(0.12);
    // Back at the origin the distance is 30 again. This second change shows that the passes keep
    // repeating after the restart.
    EXPECT_TRUE(hidden(far));
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {
namespace {

TEST_F(PlayerMovementTest, KeysAndAControllerStickWalkThePlayerThroughTheJoystick) {
    // Input goes in at the system level here, not through the stick object the other tests hold,
    // so the joystick's own reading of it is covered too.
    InputSystem& input = *world.system<InputSystem>();
    Vec3 start = position();
    input.keyEvent(Key::W, true);
    gameSeconds(0.5);
    // The key is let go before the next leg, or its +z walk would mix with the left key.
    input.keyEvent(Key::W, false);
    EXPECT_NEAR(position().z - start.z, 4, 0.1f);

    start = position();
    input.keyEvent(Key::Left, true);
    gameSeconds(0.5);
    input.keyEvent(Key::Left, false);
    EXPECT_NEAR(position().x - start.x, -4, 0.1f);

    start = position();
    input.setGamepadConnected(true);
    // A tilt of 0.6 must still give the full 8 units per second, hence 4 units in half a second.
    input.setGamepadSticks({0.6f, 0}, {});
    gameSeconds(0.5);
    input.setGamepadSticks({}, {});
    // The centred stick gets two frames to reach the player before his resting place is recorded.
    frames(2);
    EXPECT_NEAR(position().x - start.x, 4, 0.2f);
    const Vec3 stopped = position();
    frames(10);
    EXPECT_EQ(position(), stopped);
}

}  // namespace
}  // namespace sl::game::test
