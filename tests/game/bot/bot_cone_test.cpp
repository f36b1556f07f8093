// The built-in player's cone test against the cones' own rule (reach less one
// unit, half the angle either side), with its margin.
#include <gtest/gtest.h>

#include "game/bot/bot_cone.h"

namespace sl::game {
namespace {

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
        {"under a drone", drone, {0, 2.6f, 0}, 0, {0.5f, 0, 0.5f}, 0, true},
        {"beside a drone, out of its angle", drone, {0, 2.6f, 0}, 0, {2.0f, 0, 0}, 0, false},
        {"below a drone, past its reach less one", drone, {0, 3.2f, 0}, 0, {0, 0, 0}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cone.covers(c.eye, c.yaw, c.p, c.margin), c.covered) << c.what;
}

}  // namespace
}  // namespace sl::game
