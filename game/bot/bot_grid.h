// The square cells the built-in player plans on, laid over a level's floor.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/vec3.h"

namespace sl::game {

struct BotGrid {
    float originX = 0, originZ = 0;  // corner of cell 0
    float size = 0.5f;
    int cols = 0, rows = 0;

    int count() const { return cols * rows; }
    bool inside(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    int index(int c, int r) const { return r * cols + c; }
    /// The cell holding a point, or -1 off the grid.
    int at(Vec3 p) const {
        int c = static_cast<int>(std::floor((p.x - originX) / size));
        int r = static_cast<int>(std::floor((p.z - originZ) / size));
        return inside(c, r) ? index(c, r) : -1;
    }
    int col(int cell) const { return cell % cols; }
    int row(int cell) const { return cell / cols; }
    Vec3 centre(int cell, float y = 0) const {
        return {originX + (static_cast<float>(col(cell)) + 0.5f) * size, y,
                originZ + (static_cast<float>(row(cell)) + 0.5f) * size};
    }
};

}  // namespace sl::game
