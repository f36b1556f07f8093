// One-dimensional gradient noise per pose channel.
#include "engine/camera/camera_noise.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

uint32_t hash(uint32_t x) {
    // A small integer mixer (a variant of the "lowbias32" finaliser).
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// The gradient at lattice point i of stream `stream`, in [-1, 1].
float gradient(uint32_t stream, int64_t i) {
    uint32_t h = hash(stream * 0x9e3779b9U ^ hash(static_cast<uint32_t>(i) ^
                                                  static_cast<uint32_t>(i >> 32) * 0x85ebca6bU));
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

}  // namespace

float CameraNoise::channel(int index) const {
    uint32_t stream = static_cast<uint32_t>(seed) * 8u + static_cast<uint32_t>(index) + 1u;
    // Each channel runs at a slightly different pace so the axes do not move in step.
    double t = time_ * (1.0 + 0.137 * index) + 17.3 * index;
    double cell = std::floor(t);
    auto i = static_cast<int64_t>(cell);
    float f = static_cast<float>(t - cell);
    float g0 = gradient(stream, i), g1 = gradient(stream, i + 1);
    float v0 = g0 * f, v1 = g1 * (f - 1);
    float u = f * f * f * (f * (f * 6 - 15) + 10);
    // Gradient noise in one dimension stays within [-0.5, 0.5]; double it.
    return std::clamp(2.0f * (v0 + (v1 - v0) * u), -1.0f, 1.0f);
}

Vec3 CameraNoise::positionOffset() const {
    return scale(positionAmplitude, Vec3{channel(0), channel(1), channel(2)}) * amplitudeGain;
}

Vec3 CameraNoise::rotationOffset() const {
    return scale(rotationAmplitude, Vec3{channel(3), channel(4), channel(5)}) * amplitudeGain;
}

void CameraNoise::apply(CameraPose& pose) const {
    if (amplitudeGain == 0)
        return;
    pose.position += pose.rotation * positionOffset();
    pose.rotation = (pose.rotation * Quat::euler(rotationOffset())).normalized();
}

}  // namespace sl
