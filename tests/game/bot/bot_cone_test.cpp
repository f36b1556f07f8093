// The built-in player's cone test against the cones' own scan, with its
// margin: a guard's reach less one unit and half its angle either side of its
// heading; a drone's reach less one and half its angle from straight down,
// tested at the player's feet, which on the floor is a disc under the drone.
#include <gtest/gtest.h>

#include "game/bot/bot_cone.h"

namespace sl::game {
namespace {

// The shipped drone: eye 2.6 above the floor, reach 4, angle 60. Its scan
// finds feet on the floor within 1.497 of the point under it (the reach less
// one, 3, at a drop of 2.6), just inside the 1.501 its angle would allow.
constexpr Vec3 kDroneEye{0, 2.6f, 0};
// The built-in player's margin for drones and its strike distance with the
// bare hands' reach of 3.
constexpr float kDroneMargin = 0.5f;
constexpr float kStrike = 3.0f - 0.8f;

TEST(BotCone, CoversWhatTheConeSeesAndAMarginAround) {
    const BotCone guard{false, 7.0f, 35.0f};  // a walking guard's cone
    const BotCone drone{true, 4.0f, 30.0f};   // a drone's, looking down
    const Vec3 eye{0, 1, 0};
    struct Case {
        const char* what;
        const BotCone& cone;
        Vec3 eye;
        float yaw;
        Vec3 p;
        float margin;
        bool covered;
    } cases[] = {
        {"ahead, in reach", guard, eye, 0, {0, 0, 5}, 0, true},
        {"ahead, past the reach less one", guard, eye, 0, {0, 0, 6.2f}, 0, false},
        {"ahead, in the reach's margin", guard, eye, 0, {0, 0, 6.2f}, 0.8f, true},
        {"behind", guard, eye, 0, {0, 0, -2}, 0.8f, false},
        {"beside, well out of the angle", guard, eye, 0, {4, 0, 1}, 0.8f, false},
        {"just past the edge, in the angle's margin", guard, eye, 0, {2.9f, 0, 4}, 0, true},
        {"facing east", guard, eye, 90, {4, 0, 0}, 0, true},
        {"facing east, a point north", guard, eye, 90, {0, 0, 4}, 0, false},
        {"at the eye", guard, eye, 0, {0, 1, 0}, 0, true},
        {"on the floor under a drone", drone, kDroneEye, 0, {0, 0, 0}, 0, true},
        {"on the floor in a drone's disc, ahead", drone, kDroneEye, 0, {0, 0, 1.4f}, 0, true},
        {"on the floor in a drone's disc, behind", drone, kDroneEye, 0, {0, 0, -1.4f}, 0, true},
        {"on the floor in a drone's disc, aslant", drone, kDroneEye, 90, {1.0f, 0, -1.0f}, 0, true},
        {"on the floor just out of a drone's reach", drone, kDroneEye, 0, {1.55f, 0, 0}, 0, false},
        {"on the floor in a drone's margin", drone, kDroneEye, 0, {1.9f, 0, 0}, kDroneMargin, true},
        {"on the floor past a drone's margin",
         drone,
         kDroneEye,
         0,
         {2.05f, 0, 0},
         kDroneMargin,
         false},
        {"a strike cell behind a drone",
         drone,
         kDroneEye,
         0,
         {0, 0, -kStrike},
         kDroneMargin,
         false},
        {"a strike cell beside a drone",
         drone,
         kDroneEye,
         0,
         {-kStrike, 0, 0},
         kDroneMargin,
         false},
        {"at a drone's own height, beside it", drone, kDroneEye, 0, {0.5f, 2.6f, 0}, 0.8f, false},
        {"below a drone, past its reach less one", drone, {0, 3.2f, 0}, 0, {0, 0, 0}, 0, false},
        {"below a drone too high, in the margin",
         drone,
         {0, 3.2f, 0},
         0,
         {0.3f, 0, 0},
         0.8f,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cone.covers(c.eye, c.yaw, c.p, c.margin), c.covered) << c.what;
}

// The disc is the scan's own bound at each height: the feet at its rim are
// found by the scan's two tests and feet a little beyond are not.
TEST(BotCone, ADronesDiscIsWhereItsScanFindsFeet) {
    const BotCone drone{true, 4.0f, 30.0f};
    auto scanFinds = [&](Vec3 eye, Vec3 feet) {
        const Vec3 to = feet - eye;
        return angleBetween(Vec3{0, -1, 0}, to.normalized()) < drone.halfAngle &&
               to.length() <= drone.radius - 1;
    };
    for (float feetY : {0.0f, 0.5f, 1.2f, 2.0f}) {
        const float disc = drone.droneDisc(kDroneEye, feetY);
        ASSERT_GT(disc, 0) << "feet at " << feetY;
        EXPECT_TRUE(scanFinds(kDroneEye, {disc * 0.999f, feetY, 0})) << "feet at " << feetY;
        EXPECT_FALSE(scanFinds(kDroneEye, {disc * 1.01f, feetY, 0})) << "feet at " << feetY;
    }
    EXPECT_EQ(drone.droneDisc(kDroneEye, 2.6f), 0) << "level with the eye";
    EXPECT_EQ(drone.droneDisc(kDroneEye, 3.0f), 0) << "above the eye";
    EXPECT_EQ(drone.droneDisc({0, 3.5f, 0}, 0), 0) << "farther down than the reach less one";
}

}  // namespace
}  // namespace sl::game
