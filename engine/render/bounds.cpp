// Bounding box arithmetic.
#include "engine/render/bounds.h"

#include <cmath>

namespace sl {

Bounds Bounds::fromCenterSize(Vec3 center, Vec3 size) {
    Vec3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    return {center - h, center + h, false};
}

void Bounds::encapsulate(Vec3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = sl::min(min, p);
    max = sl::max(max, p);
}

void Bounds::encapsulate(const Bounds& b) {
    if (b.empty)
        return;
    encapsulate(b.min);
    encapsulate(b.max);
}

bool Bounds::contains(Vec3 p) const {
    return !empty && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
           p.z <= max.z;
}

bool Bounds::intersects(const Bounds& o) const {
    if (empty || o.empty)
        return false;
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
}

Bounds Bounds::transformed(const Mat4& m) const {
    if (empty)
        return *this;
    // The centre moves with the matrix; each new half-extent is the sum of the
    // old ones weighted by the absolute matrix entries of its row.
    Vec3 c = m.transformPoint(center());
    Vec3 e = extents();
    Vec3 ne;
    for (int row = 0; row < 3; ++row) {
        ne[row] = std::fabs(m.at(row, 0)) * e.x + std::fabs(m.at(row, 1)) * e.y +
                  std::fabs(m.at(row, 2)) * e.z;
    }
    return {c - ne, c + ne, false};
}

}  // namespace sl
