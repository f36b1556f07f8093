// Sampling and reading of keyframed transform tracks.
#include "engine/anim/transform_track.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/anim_json.h"

namespace sl {

// Reads keyframed tracks from JSON and samples them at a time in seconds. Reading enforces what
// sampling relies on: at least one key, finite numbers and times that never decrease within the
// given length. Sampling then finds the two keys around the time by binary search and interpolates
// each component on its own. The names here must follow the order of the enum, because a name's
// index is cast to its value.
std::span<const std::string_view> enumNames(TrackProperty) {
    static constexpr std::array<std::string_view, 3> names{"position", "rotation", "scale"};
    return names;
}

Vec3 TransformTrack::sample(float t) const {
    if (keys.empty())
        return {};
    // The two end checks leave a time strictly between the first and last keys, so the search
    // below finds a key that has a predecessor.
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // First key strictly after t; its predecessor is at or before t.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    // For keys at 0.5 and 1.5, time 0.75 gives f = 0.25. Rotation is interpolated as Euler angles,
    // so 0 to 720 degrees makes two full turns, which blending quaternions would lose.
    return lerpUnclamped(a.value, b.value, f);
}

TransformTrack TransformTrack::read(const Json& j, float length, ReadContext& ctx) {
    requireKnownKeys(j, ctx, {"path", "property", "keys"});
    TransformTrack track;
    if (auto it = j.find("path"); it != j.end()) {
        ctx.push("path");
        if (!it->is_string())
            ctx.fail("expected a path of names");
        track.path = it->get<std::string>();
        ctx.pop();
    }
    ctx.push("property");
    auto p = j.find("property");
    if (p == j.end())
        ctx.fail("missing 'property' (position, rotation or scale)");
    if (!p->is_string())
        ctx.fail("expected position, rotation or scale");
    {
        auto names = enumNames(TrackProperty{});
        auto s = p->get<std::string>();
        auto n = std::find(names.begin(), names.end(), s);
        if (n == names.end())
            ctx.fail("unknown property '" + s + "' (position, rotation or scale)");
        track.property = static_cast<TrackProperty>(n - names.begin());
    }
    ctx.pop();

    ctx.push("keys");
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        ctx.fail("expected a non-empty list of keys [time, x, y, z]");
    for (size_t i = 0; i < keys->size(); ++i) {
        ctx.push(i);
        const Json& k = (*keys)[i];
        float v[4];
        readFloats(k, ctx, v, 4, 4);
        // Must come before the range checks, because comparisons with NaN are false and would let
        // it through.
        for (float f : v) {
            if (!std::isfinite(f))
                ctx.fail("expected finite numbers");
        }
        if (v[0] < 0 || v[0] > length + 1e-6f)
            ctx.fail("key time " + std::to_string(v[0]) + " is outside 0.." +
                     std::to_string(length));
        // Equal times are allowed and make a jump: between the ends, sampling exactly at the
        // shared time starts from the last key that has it.
        if (!track.keys.empty() && v[0] < track.keys.back().time)
            ctx.fail("key times must not decrease");
        // A time accepted through the rounding allowance is stored as the length itself, so no key
        // lies beyond the end.
        track.keys.push_back({std::min(v[0], length), {v[1], v[2], v[3]}});
        ctx.pop();
    }
    ctx.pop();
    return track;
}

std::vector<TransformTrack> TransformTrack::readTracks(const Json& j, float length,
                                                       ReadContext& ctx) {
    std::vector<TransformTrack> tracks;
    forEachListItem(j, "tracks", "tracks", ctx, [&](const Json& item) {
        auto track = read(item, length, ctx);
        // Two such tracks would write the same transform property, and the later one would
        // overwrite the other.
        for (const auto& t : tracks) {
            if (t.path == track.path && t.property == track.property)
                ctx.fail("a second track for the same path and property");
        }
        tracks.push_back(std::move(track));
    });
    return tracks;
}

}  // namespace sl
