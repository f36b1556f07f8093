// Reading timelines.
#include "engine/anim/timeline_asset.h"

#include <algorithm>
#include <array>

#include "engine/anim/anim_json.h"

namespace sl {

// Turns timeline JSON into a shared asset and answers whether an activation track is on at a given
// time. The duration is read and checked first, because transform keys and activation spans are
// both validated against it. Errors are raised as exceptions carrying the JSON path and become a
// null result with a message at the outer edge. The names listed here must stay in the order of
// the enum, since the reader casts a name's index to its value.
std::span<const std::string_view> enumNames(ActivationAfter) {
    static constexpr std::array<std::string_view, 4> names{"revert", "active", "inactive", "keep"};
    return names;
}

// With duration 1.5, a span [0.2, 1.2] is on at 0.2 and off at 1.2, while [0.5, 1.5] is still on
// at 1.5 because it reaches the end.
bool ActivationTrack::activeAt(double t, double duration) const {
    for (const auto& [start, end] : ranges) {
        if (t >= start && (t < end || (end >= duration && t >= duration)))
            return true;
    }
    return false;
}

namespace {

ActivationTrack readActivation(const Json& j, float duration, ReadContext& ctx) {
    requireKnownKeys(j, ctx, {"path", "ranges", "after"});
    ActivationTrack a;
    a.path = requireString(j, "path", ctx);
    ctx.push("ranges");
    auto r = j.find("ranges");
    if (r == j.end() || !r->is_array())
        ctx.fail("expected a list of [start, end] spans");
    for (size_t i = 0; i < r->size(); ++i) {
        ctx.push(i);
        float se[2];
        readFloats((*r)[i], ctx, se, 2, 2);
        // The small allowance accepts an end that rounding pushed just past the duration; activeAt
        // still treats such a span as reaching the end.
        if (se[0] < 0 || se[1] < se[0] || se[1] > duration + 1e-6f)
            ctx.fail("expected 0 <= start <= end <= duration");
        a.ranges.emplace_back(se[0], se[1]);
        ctx.pop();
    }
    ctx.pop();
    if (auto after = j.find("after"); after != j.end()) {
        ctx.push("after");
        auto names = enumNames(ActivationAfter{});
        if (!after->is_string())
            ctx.fail("expected revert, active, inactive or keep");
        auto s = after->get<std::string>();
        auto n = std::find(names.begin(), names.end(), s);
        if (n == names.end())
            ctx.fail("unknown value '" + s + "' (revert, active, inactive or keep)");
        a.after = static_cast<ActivationAfter>(n - names.begin());
        ctx.pop();
    }
    return a;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::fromJson(std::string name, const Json& j,
                                                       std::string_view where, std::string& error) {
    AssetReadContext ctx;
    try {
        requireKnownKeys(j, ctx, {"duration", "tracks", "activation"});
        auto tl = std::make_shared<TimelineAsset>();
        tl->name = std::move(name);
        tl->duration = requireNumber(j, "duration", ctx);
        if (tl->duration <= 0) {
            ctx.push("duration");
            ctx.fail("duration must be above 0");
        }
        tl->tracks = TransformTrack::readTracks(j, tl->duration, ctx);
        // Built in track order because the player writes track i through binding i.
        for (const auto& track : tl->tracks)
            tl->channels.push_back({track.path, track.property});
        forEachListItem(j, "activation", "activation tracks", ctx, [&](const Json& item) {
            tl->activations.push_back(readActivation(item, tl->duration, ctx));
        });
        return tl;
    } catch (const ContentError& e) {
        error = describeContentError(where, e);
        return nullptr;
    }
}

}  // namespace sl
