// The forecast of a patrol's walk; see the header.
#include "game/bot/patrol_forecast.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/math/vec3.h"
#include "game/bot/bot_tuning.h"

namespace sl::game {

namespace {

// Steps a copy of the patrol's state through time and samples eye position and heading on the way.
// Each walk starts from the same fields and changes only its own locals, so the forecast object
// stays as it was. Within a step a pause may end, a due sample is taken, then the patrol moves and
// turns, and last its waypoint may change. A second walk is made only if the first met a
// near-reversal.
constexpr float kSimStep = 1.0f / 30.0f;

}  // namespace

std::vector<PatrolForecast::Poses> PatrolForecast::walks(float seconds, float step) const {
    bool reversal = false;
    auto walk = [&](bool otherWay) {
        Poses poses;
        Vec3 pos = position;
        float heading = yaw;
        int at = index;
        Vec3 to = goal;
        bool going = walking;
        int way = 0;  // the way round of a right-about turn under way: 1, -1, or none
        float nextCheck = 0.2f - sinceCheck;
        float t = 0, nextSample = 0;
        auto nextWaypoint = [&] {
            at = (at + 1) % static_cast<int>(route.size());
            to = route[static_cast<size_t>(at)];
        };
        while (t <= seconds + 1e-4f) {
            // `going` is never cleared again, so the pause ends at most once.
            if (!going && resumeIn >= 0 && t >= resumeIn && !route.empty()) {
                going = true;
                nextWaypoint();
            }
            // Sampling comes before moving, so the first pose is the present one.
            if (t >= nextSample - 1e-4f) {
                poses.push_back({pos + eyeOffset, heading});
                nextSample += step;
            }
            if (going) {
                Vec3 d = to - pos;
                d.y = 0;
                if (d.length() > 1e-5f) {
                    pos += d.normalized() * std::min(d.length(), speed * kSimStep);
                    float turn = deltaAngle(heading, headingOf(d));
                    // Once a way round is taken it is kept to the end of the
                    // turn, as the patrol's own turn keeps it.
                    if (way == 0 && std::fabs(turn) > kReversal) {
                        reversal = true;
                        way = (turn > 0) != otherWay ? 1 : -1;
                    }
                    // Forces the turn the chosen way: 170 degrees with `way` -1 becomes -190.
                    if (way != 0 && (turn > 0 ? 1 : -1) != way)
                        turn += 360.0f * static_cast<float>(way);
                    if (std::fabs(turn) < 90)
                        way = 0;
                    heading += turn * std::min(1.0f, 5 * kSimStep);
                }
                if (t >= nextCheck - 1e-4f) {
                    nextCheck += 0.2f;
                    if (distance(pos, to) < 1.0f && !route.empty())
                        nextWaypoint();
                }
            }
            t += kSimStep;
        }
        return poses;
    };
    // This walk must finish before `reversal` is read, since walking is what sets it.
    std::vector<Poses> out{walk(false)};
    if (reversal)
        out.push_back(walk(true));
    return out;
}

}  // namespace sl::game
