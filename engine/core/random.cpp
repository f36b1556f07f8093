// xorshift128 generator and the distributions built on it.
#include "engine/core/random.h"

#include <cmath>

namespace sl {

void Random::reseed(uint32_t seed) {
    // Spread the seed over the state as the reference initialisation does.
    s_[0] = seed;
    // Each word is mixed from the one before it, with unsigned arithmetic that wraps modulo 2^32.
    for (int i = 1; i < 4; ++i)
        s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + i;
    // An all-zero state would make nextU32 return 0 forever, since it only shifts and xors.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

uint32_t Random::nextU32() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int Random::range(int min, int max) {
    if (max <= min)
        return min;
    // Widened first because the span can exceed int: from -2147483648 to 2147483647 it is
    // 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(nextU32() % span));
}

float Random::value() {
    // The low 23 bits give 0 to 8388607, so both 0 and 1 can come out.
    return static_cast<float>(nextU32() & 0x7FFFFF) / 8388607.0f;
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        // Corners of the cube are rejected and redrawn, so the number of draws per call varies.
        if (p.sqrLength() <= 1.0f)
            return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = p.length();
        if (l > 1e-4f)
            return p / l;
    }
}

}  // namespace sl
