// The built-in player's forecast of a patrol's walk: where its eye will be and
// which way it will face over the next moments, walked as the patrol walks
// (toward its waypoint at its speed, turning a fifth of the way per 1/5 s, the
// next waypoint once within 1 of this one at its 0.2 s checks).
#pragma once

#include <utility>
#include <vector>

#include "engine/math/vec3.h"

namespace sl::game {

struct PatrolForecast {
    Vec3 position;    // the patrol's, on the floor
    Vec3 eyeOffset;   // from its position to its cone's eye
    float yaw = 0;    // its heading, degrees about the vertical
    float speed = 0;  // units per second
    std::vector<Vec3> route;
    int index = 0;         // the waypoint of the route it heads for
    bool walking = false;  // heading for `goal` now
    Vec3 goal;
    /// Seconds from now at which a pause ends and it heads for the route's
    /// next waypoint; negative for no pause.
    double resumeIn = -1;
    /// Seconds since its last waypoint check.
    float sinceCheck = 0;

    /// One sample every `step` seconds over `seconds`: eye and heading.
    using Poses = std::vector<std::pair<Vec3, float>>;
    /// The walk; two when it turns right about on the way (more than
    /// `kReversal` degrees), which its heading's last bits may send either
    /// way round: as the turn is computed, then the other way.
    std::vector<Poses> walks(float seconds, float step) const;

    static constexpr float kReversal = 150.0f;
};

}  // namespace sl::game
