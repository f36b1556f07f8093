// Binding animation channels to transforms and writing pose values.
#include "engine/anim/pose_bindings.h"

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace sl {

// Connects animation channels to live transforms by path and moves pose values in and out of them.
// After reset supplies the channels, bind looks up each unbound target and records its current
// value as the rest value, which must happen before the first write or the animated pose would be
// taken for rest. From then on read, write and restoreRest work by channel index. A PoseValue
// carries either a vector or a quaternion, and the channel's property decides which half is used.
PoseValue PoseValue::fromSample(TrackProperty p, Vec3 sample) {
    PoseValue out;
    if (p == TrackProperty::Rotation)
        out.q = Quat::euler(sample);
    else
        out.v = sample;
    return out;
}

PoseValue PoseValue::blend(TrackProperty p, const PoseValue& a, const PoseValue& b, float f) {
    PoseValue out;
    if (p == TrackProperty::Rotation)
        out.q = slerp(a.q, b.q, f);
    else
        out.v = lerp(a.v, b.v, f);
    return out;
}

// Drops the old rest values without applying them, so a caller that wants the old targets put back
// must call restoreRest first.
void PoseBindings::reset(std::vector<AnimChannel> channels) {
    bindings_.clear();
    for (auto& c : channels)
        bindings_.push_back({std::move(c), {}, {}, false});
}

namespace {
PoseValue readTransform(const Transform& t, TrackProperty p) {
    PoseValue v;
    switch (p) {
        case TrackProperty::Position:
            v.v = t.localPosition();
            break;
        case TrackProperty::Rotation:
            v.q = t.localRotation();
            break;
        case TrackProperty::Scale:
            v.v = t.localScale();
            break;
    }
    return v;
}
}  // namespace

void PoseBindings::bind(Transform& root, std::string_view owner) {
    for (auto& b : bindings_) {
        // A live target keeps its first rest value, so binding again in mid-animation does not
        // capture an animated pose.
        if (b.target)
            continue;
        Transform* t = root.find(b.channel.path);
        if (!t) {
            // The lookup is retried on each bind, but the flag stays set until reset, so the log
            // gets one line per channel.
            if (!b.warned) {
                b.warned = true;
                logLine(std::string(owner) + ": no child '" + b.channel.path + "' under '" +
                        root.object().path() + "' to animate");
            }
            continue;
        }
        b.target = t;
        // A target replaced after a destruction starts from its own pose.
        b.rest = readTransform(*t, b.channel.property);
    }
}

PoseValue PoseBindings::read(size_t i) const {
    const auto& b = bindings_[i];
    if (Transform* t = b.target.get())
        return readTransform(*t, b.channel.property);
    return b.rest;
}

void PoseBindings::write(size_t i, const PoseValue& value) {
    Transform* t = bindings_[i].target.get();
    if (!t)
        return;
    switch (bindings_[i].channel.property) {
        case TrackProperty::Position:
            t->setLocalPosition(value.v);
            break;
        case TrackProperty::Rotation:
            t->setLocalRotation(value.q);
            break;
        case TrackProperty::Scale:
            t->setLocalScale(value.v);
            break;
    }
}

void PoseBindings::restoreRest() {
    for (size_t i = 0; i < bindings_.size(); ++i)
        write(i, bindings_[i].rest);
}

}  // namespace sl
