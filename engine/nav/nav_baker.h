// The Recast half of a bake: voxelises the input, carves solids and builds the
// Detour tile data that NavMesh loads. Internal to engine/nav.
#pragma once

#include <memory>
#include <string>

#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_mesh_input.h"

namespace sl::nav_detail {

/// Detour tile data allocated by Detour (freed with dtFree unless released).
struct NavTileData {
    struct Free {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, Free> bytes;
    int size = 0;
    int polygonCount = 0;
};

/// Builds tile data for a single-tile mesh. On failure returns false and sets
/// `error` to a sentence naming the cause; `out` is left empty.
[[nodiscard]] bool bakeTileData(const NavMeshInput& input, const NavBuildSettings& settings,
                                NavTileData& out, std::string& error);

}  // namespace sl::nav_detail
