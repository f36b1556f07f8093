// Types shared by the physics queries: layer masks, trigger visibility and
// ray hits.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/math/vec3.h"

namespace sl {

/// One bit per layer 0..31; a collider on layer L passes a mask when bit L is set.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

/// Whether a query sees trigger colliders. Queries see them unless told not to.
enum class QueryTriggers : std::uint8_t { Collide, Ignore };

/// Handle of a shape in the query structure.
using QueryId = std::uint32_t;
inline constexpr QueryId kNoQueryId = std::numeric_limits<QueryId>::max();

/// First hit of a ray: world point, outward surface normal, distance along the
/// ray from its origin, and the shape hit.
struct QueryRayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    QueryId id = kNoQueryId;
};

}  // namespace sl
