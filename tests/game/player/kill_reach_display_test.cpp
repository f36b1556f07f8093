// The kill button on the first level as a player meets it: muted while nobody
// is in reach, lit with its ring pulsing once the guard is, and quiet again
// after the kill.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/player/kill_reach_display.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

class KillReachDisplayTest : public FlowWorld {};

TEST_F(KillReachDisplayTest, TheButtonLightsWhileTheGuardIsInReach) {
    start();
    toLevelScene();
    play();
    ASSERT_TRUE(until([&] { return find("Player").activeInHierarchy(); }, 2));
    Object& button = find("GameControl/Canvas/Hud/Actions/Kill");
    auto* display = button.getComponent<KillReachDisplay>();
    ASSERT_NE(display, nullptr);
    Object& ring = find("GameControl/Canvas/Hud/Actions/Kill/Reach");
    Image& face = *button.getComponent<Image>();
    frames(2);
    EXPECT_FALSE(display->inReach());
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_EQ(face.color, display->idleColor);

    // North, as far as the guard's beat, beside its cone.
    world->system<InputSystem>()->holdStick({0, 1});
    ASSERT_TRUE(until([&] { return display->inReach(); }, 3)) << "the guard comes in reach";
    world->system<InputSystem>()->holdStick({0, 0});
    frames(1);
    EXPECT_TRUE(ring.activeSelf());
    EXPECT_EQ(face.color, display->readyColor);
    const float s0 = ring.transform().localScale().x;
    realSeconds(0.12);
    EXPECT_NE(ring.transform().localScale().x, s0) << "the ring pulses, also under the paused game";

    killEnemies();
    ASSERT_TRUE(until([&] { return control()->won(); }, 3));
    frames(1);
    EXPECT_FALSE(ring.activeSelf()) << "nobody left to take";
    EXPECT_EQ(face.color, display->idleColor);
}

}  // namespace
}  // namespace sl::game::test
