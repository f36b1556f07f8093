// Up to four boxes of one tree leaf in structure-of-arrays form, tested against
// a sphere or a ray in one pass of four-lane arithmetic. The lane results are
// bit for bit those of sqrDistanceToBox and raycastBox.
#pragma once

#include <cstdint>

#include "engine/math/vec3.h"
#include "engine/physics/query_types.h"
#include "engine/physics/shapes.h"
#include "engine/physics/simd4.h"

namespace sl {

struct alignas(16) BoxBlock {
    float cx[4], cy[4], cz[4];
    float axX[3][4], axY[3][4], axZ[3][4];  // components of box axis k, per lane
    float half[3][4];
    LayerMask layerBits[4];
    std::uint32_t first = 0;         // first shape slot of the leaf
    std::uint32_t count = 0;         // shapes in the leaf (1..4)
    std::uint32_t boxLanes = 0;      // lanes holding a box; the rest are tested one by one
    std::uint32_t triggerLanes = 0;  // lanes holding a trigger

    /// Writes `box` into lane i (marks it a box lane).
    void setBox(int i, const OrientedBox& box) {
        cx[i] = box.center.x, cy[i] = box.center.y, cz[i] = box.center.z;
        for (int k = 0; k < 3; ++k) {
            axX[k][i] = box.axis[k].x, axY[k][i] = box.axis[k].y, axZ[k][i] = box.axis[k].z;
            half[k][i] = box.half[k];
        }
        boxLanes |= 1u << i;
    }

    /// Lanes in use that pass the layer mask and the trigger rule.
    unsigned passing(LayerMask mask, bool ignoreTriggers) const {
        unsigned bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<unsigned>((layerBits[i] & mask) != 0) << i;
        bits &= (1u << count) - 1u;
        return ignoreTriggers ? bits & ~triggerLanes : bits;
    }

    /// Box lanes whose squared distance to p is at most r2.
    unsigned sphereHits(Vec3 p, float r2) const {
        using namespace simd;
        f4 rx = splat(p.x) - load(cx), ry = splat(p.y) - load(cy), rz = splat(p.z) - load(cz);
        f4 d2 = splat(0.0f);
        for (int k = 0; k < 3; ++k) {
            f4 e = vabs(load(axX[k]) * rx + load(axY[k]) * ry + load(axZ[k]) * rz) - load(half[k]);
            e = vmax(e, splat(0.0f));
            d2 = d2 + e * e;
        }
        return mask(d2 <= splat(r2)) & boxLanes;
    }

    /// Box lanes the ray (unit d) enters within [0, maxT] from outside; the
    /// entry distances go to tEnter.
    unsigned rayHits(Vec3 o, Vec3 d, float maxT, float tEnter[4]) const {
        using namespace simd;
        f4 px = splat(o.x) - load(cx), py = splat(o.y) - load(cy), pz = splat(o.z) - load(cz);
        f4 dx = splat(d.x), dy = splat(d.y), dz = splat(d.z);
        f4 nearT[3], farT[3];
        for (int k = 0; k < 3; ++k) {
            f4 ax = load(axX[k]), ay = load(axY[k]), az = load(axZ[k]);
            f4 e = ax * px + ay * py + az * pz;
            f4 f = ax * dx + ay * dy + az * dz;
            f4 tiny = f < splat(0.0f) ? splat(-1e-30f) : splat(1e-30f);
            f = vabs(f) < splat(1e-30f) ? tiny : f;
            f4 inv = splat(1.0f) / f;
            f4 h = load(half[k]);
            f4 t1 = (-h - e) * inv;
            f4 t2 = (h - e) * inv;
            nearT[k] = vmin(t1, t2);
            farT[k] = vmax(t1, t2);
        }
        f4 enter = vmax(vmax(nearT[0], nearT[1]), nearT[2]);
        f4 exit = vmin(vmin(vmin(farT[0], farT[1]), farT[2]), splat(maxT));
        std::memcpy(tEnter, &enter, sizeof enter);
        return mask((enter <= exit) & (enter >= splat(0.0f))) & boxLanes;
    }
};

}  // namespace sl
