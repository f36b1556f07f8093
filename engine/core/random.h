// Seeded pseudo-random numbers (xorshift128). The world owns one; a run with the
// same seed and frame times repeats itself exactly.
#pragma once

#include <cstdint>

#include "engine/math/vec3.h"

namespace sl {

class Random {
public:
    explicit Random(uint32_t seed = 1) { reseed(seed); }
    void reseed(uint32_t seed);

    uint32_t nextU32();
    /// Integer in [min, max); min when max <= min.
    int range(int min, int max);
    /// Float in [min, max].
    float range(float min, float max);
    /// Float in [0, 1].
    float value();
    /// Uniform point inside the sphere of radius 1.
    Vec3 insideUnitSphere();
    /// Uniform point on the sphere of radius 1.
    Vec3 onUnitSphere();

private:
    uint32_t s_[4];
};

}  // namespace sl
