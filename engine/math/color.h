// RGBA colour with float channels in [0, 1].
#pragma once

#include "engine/math/scalar.h"

namespace sl {

// Carries a colour as four plain floats, opaque black by default; channels are stored and blended
// without clamping, so values outside [0, 1] pass through.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // Exact per channel, unlike the tolerant Vec3 comparison.
    constexpr bool operator==(const Color&) const = default;
};

// Alpha blends independently of the other channels: red() to clear() at 0.5 gives (0.5, 0, 0,
// 0.5).
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace sl
