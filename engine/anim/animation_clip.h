// An animation clip: keyframed transform tracks on the children of the
// animated object and handler events at authored times. Read-only once loaded
// and shared between every animator that plays it.
//
//   {"length": 0.8, "loop": true,
//    "tracks": [{"path": "LegL", "property": "rotation",
//                "keys": [[0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0]]}],
//    "events": [{"time": 0.2, "handler": "WalkSound"}, {"time": 0.5, "handler": "hit", "arg":
//    "2"}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/transform_track.h"

namespace sl {

struct AnimationEvent {
    float time = 0;
    /// Name of the handler called on the components of the animated object.
    std::string handler;
    /// Text argument given to the handler; empty when none.
    std::string arg;
};

class AnimationClip {
public:
    std::string name;
    /// Seconds; 0 only for a clip that holds a pose and never loops.
    float length = 0;
    bool loop = false;
    std::vector<TransformTrack> tracks;
    /// Sorted by time.
    std::vector<AnimationEvent> events;

    /// Where a playback time (seconds since the clip started, growing without
    /// bound) falls inside the clip: wrapped for looping clips, held at the end
    /// otherwise.
    float clipTime(double playTime) const;

    /// The events crossed when playback moves from `from` to `to` seconds since
    /// the clip started (from <= to): every event whose time, in any pass of a
    /// looping clip, lies in [from, to). Each event comes once per pass, in
    /// time order; a non-looping clip has a single pass. At most
    /// kMaxPassesPerStep passes are reported for one step.
    void eventsBetween(double from, double to, std::vector<const AnimationEvent*>& out) const;

    static constexpr int kMaxPassesPerStep = 1000;

    /// Parses a clip. Null with "<where>: <json path>: <reason>" on bad content.
    static std::shared_ptr<AnimationClip> fromJson(std::string name, const Json& j,
                                                   std::string_view where, std::string& error);
    /// Reads a clip from an already opened context (used for clips inside
    /// other files). Throws ContentError.
    static std::shared_ptr<AnimationClip> read(std::string name, const Json& j, ReadContext& ctx);
};

}  // namespace sl
