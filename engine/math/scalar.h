// Scalar helpers shared by the whole engine: clamping, blending, angles in
// degrees and the rounding rule the game relies on (halves go to even).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 57.29578f;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// Linear blend with t clamped to [0, 1].
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

/// Moves current towards target by at most maxDelta without overshooting.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

/// Nearest integer; a value exactly halfway goes to the even neighbour (2.5 -> 2).
/// Values beyond the int range give the nearest limit and NaN gives 0: a plain
/// cast of those is undefined.
inline int roundToInt(float v) {
    const float r = std::nearbyint(v);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (r < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

/// An angle in degrees brought into [0, 360).
inline float wrapDegrees360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    if (r >= 360.0f)
        r -= 360.0f;  // fmod of a tiny negative can round up to 360
    // fmod keeps the sign of a zero result (-0, -360): callers print and compare it.
    return r == 0.0f ? 0.0f : r;
}

/// Shortest signed difference from a to b in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
    float d = wrapDegrees360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

inline float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    return moveTowards(current, current + d, maxDelta);
}

/// Repeats t over [0, length).
inline float repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

inline bool approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}

}  // namespace sl
