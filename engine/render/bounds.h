// Axis-aligned bounding boxes of meshes and renderers, used for culling.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec3.h"

namespace sl {

/// A box aligned with the axes, by its corners. The default box is empty: it
/// contains nothing and grows to the first point it encapsulates.
struct Bounds {
    Vec3 min{};
    Vec3 max{};
    bool empty = true;

    static Bounds fromMinMax(Vec3 mn, Vec3 mx) { return {sl::min(mn, mx), sl::max(mn, mx), false}; }
    static Bounds fromCenterSize(Vec3 center, Vec3 size);

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }

    void encapsulate(Vec3 p);
    void encapsulate(const Bounds& b);
    /// Inclusive of the faces; false for the empty box.
    bool contains(Vec3 p) const;
    /// True when the boxes overlap or touch; false when either is empty.
    bool intersects(const Bounds& o) const;
    /// The smallest aligned box around this box carried by `m` (rotation,
    /// scale and translation). The empty box stays empty.
    Bounds transformed(const Mat4& m) const;
};

}  // namespace sl
