// Keyframed tracks that move one child transform: position, rotation (Euler
// degrees) or scale, interpolated linearly between keys. Shared by clips and
// timelines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/vec3.h"

namespace sl {

enum class TrackProperty { Position, Rotation, Scale };

std::span<const std::string_view> enumNames(TrackProperty);

struct Keyframe {
    float time = 0;
    /// Local position, Euler angles in degrees, or local scale.
    Vec3 value;
};

struct TransformTrack {
    /// Path of names from the animated object ("" is the object itself).
    std::string path;
    TrackProperty property = TrackProperty::Position;
    /// At least one key, times non-decreasing.
    std::vector<Keyframe> keys;

    /// The value at `t` seconds: the first key's before it, the last one's
    /// after it, linear in between.
    Vec3 sample(float t) const;

    /// Reads {"path", "property", "keys": [[t, x, y, z], ...]} with key times
    /// in [0, length]. Throws ContentError.
    static TransformTrack read(const Json& j, float length, ReadContext& ctx);
    /// Reads the optional "tracks" list of `j` (empty when absent). A second
    /// track for the same path and property fails. Throws ContentError.
    static std::vector<TransformTrack> readTracks(const Json& j, float length, ReadContext& ctx);
};

}  // namespace sl
