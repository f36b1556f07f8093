// Four-lane float and integer vectors over the GCC/Clang vector extensions:
// SSE on desktops, NEON on phones, plain code elsewhere.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace sl::simd {

using f4 = float __attribute__((vector_size(16)));
using i4 = std::int32_t __attribute__((vector_size(16)));

inline f4 load(const float* p) {
    f4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline f4 splat(float x) {
    return f4{x, x, x, x};
}
// Written as the scalar std::min / std::max are, so lanes match scalar results bit for bit.
inline f4 vmin(f4 a, f4 b) {
    return b < a ? b : a;
}
inline f4 vmax(f4 a, f4 b) {
    return a < b ? b : a;
}
inline f4 vabs(f4 a) {
    i4 bits;
    std::memcpy(&bits, &a, sizeof a);
    bits &= 0x7FFFFFFF;
    std::memcpy(&a, &bits, sizeof a);
    return a;
}
/// Bit i set when lane i of a comparison result is true.
inline unsigned mask(i4 m) {
#if defined(__SSE__)
    return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
}

}  // namespace sl::simd
