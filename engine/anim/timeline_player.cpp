// Timeline playback on child transforms and activity.
#include "engine/anim/timeline_player.h"

#include <array>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

// Drives child transforms and active flags from a shared timeline. play() and setTime() call
// bind(), which finds the targets and records their rest values, and then evaluate(), which
// applies the tracks at time_. onUpdate() moves time_ and handles the end by wrap mode, while
// stop() puts transforms back and settles each activation target by its "after" rule. targets_
// runs parallel to the timeline's activations and the binding channels to its tracks; bound_ is
// the timeline both were built for.
std::span<const std::string_view> enumNames(TimelineWrap) {
    static constexpr std::array<std::string_view, 3> names{"hold", "loop", "none"};
    return names;
}

void TimelinePlayer::describe(TypeBuilder<TimelinePlayer>& t) {
    t.field("timeline", &TimelinePlayer::timeline)
        .field("playOnAwake", &TimelinePlayer::playOnAwake)
        .field("wrapMode", &TimelinePlayer::wrapMode)
        .field("unscaledTime", &TimelinePlayer::unscaledTime)
        .handler("play", &TimelinePlayer::play)
        .handler("stop", &TimelinePlayer::stop);
}

std::string TimelinePlayer::label() const {
    return "TimelinePlayer on '" + object().path() + "'";
}

bool TimelinePlayer::bind() {
    const TimelineAsset* tl = timeline.get();
    if (!tl)
        return false;
    if (tl != bound_) {
        // A new timeline: whatever the old one moved goes back first.
        if (bound_)
            bindings_.restoreRest();
        bound_ = tl;
        bindings_.reset(tl->channels);
        targets_.assign(tl->activations.size(), {});
    }
    bindings_.bind(transform(), label());
    // Targets already found keep their first recorded rest, so replaying doesn't take the
    // timeline's own switching for the original state. Missing ones are looked up, and logged,
    // again on each bind().
    for (size_t i = 0; i < tl->activations.size(); ++i) {
        if (targets_[i].object)
            continue;
        Transform* t = transform().find(tl->activations[i].path);
        if (!t) {
            logLine(label() + ": no child '" + tl->activations[i].path + "' to switch");
            continue;
        }
        targets_[i].object = &t->object();
        targets_[i].rest = t->object().activeSelf();
    }
    return true;
}

void TimelinePlayer::play() {
    if (!bind()) {
        logLine(label() + ": no timeline to play");
        return;
    }
    playing_ = true;
    time_ = 0;
    // Applied at once, so the opening pose doesn't wait for the next update.
    evaluate();
}

void TimelinePlayer::stop() {
    bool was = playing_;
    playing_ = false;
    time_ = 0;
    // When nothing was playing, only the time is reset and no target is touched.
    if (!was || !bound_)
        return;
    bindings_.restoreRest();
    for (size_t i = 0; i < targets_.size(); ++i) {
        Object* o = targets_[i].object.get();
        if (!o)
            continue;
        switch (bound_->activations[i].after) {
            case ActivationAfter::Revert:
                o->setActive(targets_[i].rest);
                break;
            case ActivationAfter::Active:
                o->setActive(true);
                break;
            case ActivationAfter::Inactive:
                o->setActive(false);
                break;
            case ActivationAfter::Keep:
                break;
        }
    }
}

// Works whether or not the timeline is playing and leaves that unchanged. On a 1.5 second
// timeline, 2 becomes 1.5 and -1 becomes 0.
void TimelinePlayer::setTime(double t) {
    if (!bind())
        return;
    time_ = std::clamp(t, 0.0, static_cast<double>(bound_->duration));
    evaluate();
}

void TimelinePlayer::evaluate() {
    // The indices below fit only the timeline that bind() last prepared.
    if (!bound_ || bound_ != timeline.get())
        return;
    const float t = static_cast<float>(time_);
    for (size_t i = 0; i < bound_->tracks.size(); ++i) {
        const auto& track = bound_->tracks[i];
        bindings_.write(i, PoseValue::fromSample(track.property, track.sample(t)));
    }
    for (size_t i = 0; i < targets_.size(); ++i) {
        Object* o = targets_[i].object.get();
        if (!o)
            continue;
        bool on = bound_->activations[i].activeAt(time_, bound_->duration);
        // Switches only on a real change, so an object already in the right state isn't set again
        // each frame.
        if (o->activeSelf() != on)
            o->setActive(on);
    }
}

void TimelinePlayer::onEnable() {
    if (playOnAwake)
        play();
}

void TimelinePlayer::onUpdate() {
    if (!playing_ || !bound_)
        return;
    if (bound_ != timeline.get()) {
        // The timeline was swapped while playing: start the new one afresh.
        play();
        return;
    }
    const auto& time = world().time();
    time_ += unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
    const double len = bound_->duration;
    if (time_ >= len) {
        switch (wrapMode) {
            case TimelineWrap::Hold:
                // Playback stays on, so the last moment is applied again on each update until
                // stop().
                time_ = len;
                break;
            case TimelineWrap::Loop:
                // Keeps the overshoot: 1.6 on a 1.5 second timeline continues at 0.1.
                time_ = std::fmod(time_, len);
                break;
            case TimelineWrap::None:
                stop();
                // Falling through to evaluate() would write the pose of time 0 over what stop()
                // has just restored.
                return;
        }
    }
    evaluate();
}

}  // namespace sl
