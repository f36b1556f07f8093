// The geometry of a vision cone's fan, apart from where its rays come from:
// the cone casts through the level's physics, and the benchmarks cast the very
// same fan through Bullet for comparison. `Cast` is called as
// `bool cast(Vec3 origin, Vec3 dir, float length, Vec3& point, float& dst)`
// and reports the first obstacle on the ray.
#pragma once

#include <cmath>
#include <vector>

#include "engine/math/vec3.h"
#include "game/enemies/view_cast.h"

namespace sl::game {

/// What shapes a fan: where its apex is, which way it looks and how finely
/// it is drawn.
struct ConeShape {
    Vec3 origin{};
    /// The cone's own heading, degrees.
    float yaw = 0.0f;
    float viewAngle = 90.0f;
    float viewRadius = 10.0f;
    float meshResolution = 0.5f;
    int edgeResolveIterations = 6;
    float edgeDstThreshold = 0.5f;
};

/// Rays of a fan: viewAngle x meshResolution, halves going to the even
/// neighbour (22.5 gives 22, 23.5 gives 24); never negative.
inline int fanStepCount(float viewAngle, float meshResolution) {
    const float product = viewAngle * meshResolution;
    if (!(product > 0.0f))
        return 0;
    // nearbyint rounds halfway cases to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(product));
}

template <class Cast>
ViewCastInfo fanViewCast(const ConeShape& c, float globalAngle, Cast& cast) {
    const Vec3 dir = directionFromHeading(globalAngle);
    Vec3 point;
    float dst = 0.0f;
    if (cast(c.origin, dir, c.viewRadius, point, dst))
        return {true, point, dst, globalAngle};
    return {false, c.origin + dir * c.viewRadius, c.viewRadius, globalAngle};
}

/// Bisects between two rays that disagree. The distance test always compares
/// with the `min` ray passed in, not the latest point found on its side.
template <class Cast>
EdgeInfo fanFindEdge(const ConeShape& c, const ViewCastInfo& min, const ViewCastInfo& max,
                     Cast& cast) {
    float minAngle = min.angle;
    float maxAngle = max.angle;
    Vec3 minPoint{};
    Vec3 maxPoint{};
    for (int i = 0; i < c.edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) * 0.5f;
        const ViewCastInfo probe = fanViewCast(c, angle, cast);
        const bool exceeded = std::fabs(min.dst - probe.dst) > c.edgeDstThreshold;
        if (probe.hit == min.hit && !exceeded) {
            minAngle = angle;
            minPoint = probe.point;
        } else {
            maxAngle = angle;
            maxPoint = probe.point;
        }
    }
    return {minPoint, maxPoint};
}

/// The world points of the fan's outline, left to right, edge points
/// included; `out` is cleared first. Returns false (and leaves `out` empty)
/// for a fan of no step.
template <class Cast>
bool fanPoints(const ConeShape& c, Cast& cast, std::vector<Vec3>& out) {
    out.clear();
    const int steps = fanStepCount(c.viewAngle, c.meshResolution);
    if (steps < 1)
        return false;
    const float stepAngleSize = c.viewAngle / static_cast<float>(steps);
    ViewCastInfo old;
    for (int i = 0; i <= steps; ++i) {
        const float angle = c.yaw - c.viewAngle / 2 + stepAngleSize * static_cast<float>(i);
        const ViewCastInfo ray = fanViewCast(c, angle, cast);
        if (i > 0) {
            const bool thresholdExceeded = std::fabs(old.dst - ray.dst) > c.edgeDstThreshold;
            if (old.hit != ray.hit || (old.hit && ray.hit && thresholdExceeded)) {
                const EdgeInfo edge = fanFindEdge(c, old, ray, cast);
                if (edge.pointA.sqrLength() >= 1e-10f)
                    out.push_back(edge.pointA);
                if (edge.pointB.sqrLength() >= 1e-10f)
                    out.push_back(edge.pointB);
            }
        }
        out.push_back(ray.point);
        old = ray;
    }
    return true;
}

}  // namespace sl::game
