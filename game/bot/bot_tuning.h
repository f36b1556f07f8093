// The built-in player's tuning and small geometry helpers, shared by its
// level survey, its hazard map and its act loop.
#pragma once

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/query_types.h"

namespace sl::game::bot {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kFloorLayer = 11;
inline constexpr int kUiLayer = 5;
/// What stands in the player's way: everything solid but him, the enemies
/// (whose colliders are triggers anyway), the floor and the interface.
inline constexpr LayerMask kBlockMask =
    ~(layerBit(kPlayerLayer) | layerBit(kEnemyLayer) | layerBit(kFloorLayer) | layerBit(kUiLayer));

/// The player's capsule radius and a little more, so planned cells clear walls.
inline constexpr float kClearance = 0.45f;
/// Half the width across which a straight walk must find open cells: nearly
/// the capsule's radius.
inline constexpr float kBodyHalfWidth = 0.3f;
/// How near a hazard a cell's centre may lie and still be safe to stand on:
/// the clearance, and the half cell the player may stand off its centre (his
/// controller's skin reaches past the capsule).
inline constexpr float kHazardReach = kClearance + 0.25f;
/// Look-ahead of an enemy's walk and turns, in seconds, and its sampling.
inline constexpr float kLookAhead = 0.9f;
inline constexpr float kLookStep = 0.05f;
/// Cone margin: distance beyond the accepted reach, and as much sideways.
inline constexpr float kConeMargin = 0.8f;
/// A drone's margin out from the disc it sees on the floor: the player may
/// stand half a cell's diagonal off his cell's centre, and the drone moves
/// between the samples of its walk. No more, or the disc would swallow every
/// cell within strike reach of it.
inline constexpr float kDroneMargin = 0.5f;
/// Seconds of waiting for an opening before passing cones are braved.
inline constexpr double kPatience = 10.0;
/// Seconds striking from about one spot (within the distance below) without a
/// kill after which its attacks count as not getting through.
inline constexpr double kFutileStrike = 3.0;
inline constexpr float kFutileReach = 1.0f;
/// Seconds a pausing patrol stands at each waypoint (its WaitingTask).
inline constexpr double kTaskPause = 3.0;
/// Detection times at or below this leave no time for a sweep to pass.
inline constexpr float kQuickDetect = 0.15f;
/// Seconds before a blinking cone's off spell ends from which it counts as seeing.
inline constexpr double kBlinkMargin = 0.25;
/// Seconds of quiet ahead that let the player stay on a hazard's cell.
inline constexpr double kHazardLeave = 0.3;
inline constexpr float kInf = 1e30f;

/// How far a collider turning about its object's vertical axis reaches from
/// that axis, whatever its heading now: a box's farthest corner; for other
/// shapes the half diagonal of its bounds, which is never short.
inline float sweepRadius(const Collider& c) {
    const Transform& t = c.object().transform();
    const Vec3 pivot = t.position();
    auto across = [&](Vec3 p) { return std::hypot(p.x - pivot.x, p.z - pivot.z); };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 h{std::fabs(box->size.x) * 0.5f, std::fabs(box->size.y) * 0.5f,
                     std::fabs(box->size.z) * 0.5f};
        float r = 0;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                r = std::max(r, across(t.transformPoint(c.center + Vec3{sx * h.x, 0, sz * h.z})));
        return r;
    }
    const Aabb b = c.bounds();
    return std::max(across(b.min), across(b.max));
}

inline bool live(const Object* o) {
    return o && o->activeInHierarchy() && !o->destroyQueued();
}

}  // namespace sl::game::bot
