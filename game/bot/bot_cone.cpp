// The built-in player's cone test; see the header.
#include "game/bot/bot_cone.h"

#include <algorithm>
#include <cmath>

namespace sl::game {

bool BotCone::covers(Vec3 eye, float yaw, Vec3 p, float margin) const {
    const Vec3 to = p - eye;
    const float d = to.length();
    if (d > radius - 1 + margin)
        return false;
    if (d < 0.05f)
        return true;
    const float r = yaw * 0.0174532925f;
    const Vec3 axis = drone ? Vec3{0, -1, 0} : Vec3{std::sin(r), 0, std::cos(r)};
    const Vec3 flat = drone ? to : Vec3{to.x, 0, to.z};
    // The sideways margin as an angle at this distance.
    const float side = std::asin(std::min(1.0f, margin * 0.45f / d)) * 57.2957795f;
    return angleBetween(axis, flat) < halfAngle + kAngleMargin + side;
}

}  // namespace sl::game
