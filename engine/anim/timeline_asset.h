// An authored timeline: keyframed transform tracks and activation tracks on
// the children of the object that plays it. Read-only and shared.
//
//   {"duration": 1.5,
//    "tracks": [{"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 720,
//    0]]}], "activation": [{"path": "Stars", "ranges": [[0.2, 1.2]], "after": "revert"}]}
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace sl {

/// What an activation track leaves once the timeline stops.
enum class ActivationAfter { Revert, Active, Inactive, Keep };
std::span<const std::string_view> enumNames(ActivationAfter);

struct ActivationTrack {
    /// Path of names from the playing object; never the object itself.
    std::string path;
    /// The target is active while the time lies in one of these [start, end)
    /// spans; a span that reaches the end also covers the held last moment.
    std::vector<std::pair<float, float>> ranges;
    ActivationAfter after = ActivationAfter::Revert;

    bool activeAt(double t, double duration) const;
};

class TimelineAsset {
public:
    std::string name;
    float duration = 0;
    std::vector<TransformTrack> tracks;
    std::vector<ActivationTrack> activations;
    /// One channel per transform track, in track order.
    std::vector<AnimChannel> channels;

    /// Parses a timeline. Null with "<where>: <json path>: <reason>" on bad content.
    static std::shared_ptr<TimelineAsset> fromJson(std::string name, const Json& j,
                                                   std::string_view where, std::string& error);
};

}  // namespace sl
