// Clip reading, time wrapping and event crossing.
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_json.h"

namespace sl {

// Turns clip JSON into a checked clip and answers two questions during playback: where a growing
// play time falls inside the clip, and which events a step crossed. Reading fails on bad content
// by throwing, which fromJson turns into null and a message, while read lets it pass to the
// caller. The playback methods rely on what reading ensures: a looping clip has a length above 0,
// and events lie within the clip, sorted by time.
float AnimationClip::clipTime(double playTime) const {
    if (playTime <= 0 || length <= 0)
        return 0;
    if (!loop)
        return static_cast<float>(std::min<double>(playTime, length));
    // With length 0.8, a play time of 2.0 gives 0.4, and exactly 0.8 gives 0.
    double t = std::fmod(playTime, static_cast<double>(length));
    return static_cast<float>(t < 0 ? 0 : t);
}

void AnimationClip::eventsBetween(double from, double to,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || !(to > from))
        return;
    // A single pass compares times directly. An event at the clip's end is reported once `to` has
    // moved beyond the length.
    if (!loop || length <= 0) {
        for (const auto& e : events) {
            if (e.time >= from && e.time < to)
                out.push_back(&e);
        }
        return;
    }
    const double len = length;
    // Numbers of the passes touched by the step. With length 0.8, a step from 0.7 to 1.1 touches
    // passes 0 and 1, so an event at 0.2 is found at 1.0.
    auto first = static_cast<int64_t>(std::floor(std::max(0.0, from) / len));
    auto last = static_cast<int64_t>(std::floor(to / len));
    // An event at the very end of a pass sits where the next pass begins, so
    // the pass before `first` may still hold one at `from`.
    first = std::max<int64_t>(0, first - 1);
    // Bounds the work after a huge step; events of later passes are dropped.
    last = std::min<int64_t>(last, first + kMaxPassesPerStep);
    for (int64_t k = first; k <= last; ++k) {
        double base = static_cast<double>(k) * len;
        for (const auto& e : events) {
            double at = base + e.time;
            if (at >= from && at < to)
                out.push_back(&e);
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::read(std::string name, const Json& j,
                                                   ReadContext& ctx) {
    requireKnownKeys(j, ctx, {"length", "loop", "tracks", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = requireNumber(j, "length", ctx);
    clip->loop = optionalBool(j, "loop", false, ctx);
    if (clip->length < 0 || (clip->loop && clip->length <= 0)) {
        ctx.push("length");
        ctx.fail(clip->loop ? "a looping clip needs a length above 0"
                            : "length must not be negative");
    }
    clip->tracks = TransformTrack::readTracks(j, clip->length, ctx);
    forEachListItem(j, "events", "events", ctx, [&](const Json& e) {
        requireKnownKeys(e, ctx, {"time", "handler", "arg"});
        AnimationEvent ev;
        ev.time = requireNumber(e, "time", ctx);
        if (ev.time < 0 || ev.time > clip->length) {
            ctx.push("time");
            ctx.fail("event time is outside the clip (0.." + std::to_string(clip->length) + ")");
        }
        ev.handler = requireString(e, "handler", ctx);
        if (auto a = e.find("arg"); a != e.end()) {
            ctx.push("arg");
            // Handlers take text, so a JSON 2 becomes "2" and true becomes "true".
            if (a->is_string())
                ev.arg = a->get<std::string>();
            else if (a->is_boolean() || a->is_number())
                ev.arg = a->dump();
            else
                ctx.fail("expected text, a number or true/false");
            ctx.pop();
        }
        clip->events.push_back(std::move(ev));
    });
    // Stable, so events with equal times keep their order in the file.
    std::stable_sort(
        clip->events.begin(), clip->events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(std::string name, const Json& j,
                                                       std::string_view where, std::string& error) {
    AssetReadContext ctx;
    try {
        return read(std::move(name), j, ctx);
    } catch (const ContentError& e) {
        error = describeContentError(where, e);
        return nullptr;
    }
}

}  // namespace sl
