// Settings of a navigation mesh bake: the agent it is built for and the voxel
// size it is sampled at.
#pragma once

namespace sl {

/// Every length is in world units. The mesh keeps `agentRadius` away from
/// walls and ledges, needs `agentHeight` of clearance, steps over ledges up to
/// `maxClimb` and walks slopes up to `maxSlope` degrees. `cellSize` is the
/// horizontal voxel size (smaller is more precise and slower to bake),
/// `cellHeight` the vertical one. Walkable pieces smaller than `minRegionArea`
/// square units that touch nothing else are dropped.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;
};

}  // namespace sl
