// The built-in player's cone test; see the header.
#include "game/bot/bot_cone.h"

#include <algorithm>
#include <cmath>

namespace sl::game {

float BotCone::droneDisc(Vec3 eye, float feetY) const {
    const float drop = eye.y - feetY;
    const float reach = radius - 1;
    if (drop <= 0 || drop >= reach)
        return 0;
    // At a given drop both the angle and the reach bound the distance out
    // from under the eye; the nearer bound wins.
    const float byAngle = drop * std::tan(halfAngle * 0.0174532925f);
    const float byReach = std::sqrt(reach * reach - drop * drop);
    return std::min(byAngle, byReach);
}

bool BotCone::covers(Vec3 eye, float yaw, Vec3 p, float margin) const {
    const Vec3 to = p - eye;
    const float d = to.length();
    if (d < 0.05f)
        return true;
    if (drone) {
        // The margin is only the player's and the drone's drift on the
        // floor: a drone too high for these feet sees nothing however near.
        const float disc = droneDisc(eye, p.y);
        return disc > 0 && std::hypot(to.x, to.z) < disc + margin;
    }
    if (d > radius - 1 + margin)
        return false;
    const float r = yaw * 0.0174532925f;
    const Vec3 axis{std::sin(r), 0, std::cos(r)};
    const Vec3 flat{to.x, 0, to.z};
    // The sideways margin as an angle at this distance.
    const float side = std::asin(std::min(1.0f, margin * 0.45f / d)) * 57.2957795f;
    return angleBetween(axis, flat) < halfAngle + kAngleMargin + side;
}

}  // namespace sl::game
