// Plays an authored timeline on the children of its object (a knocked-about
// tumble, a card that shakes): transform tracks pose them, activation tracks
// switch them on and off.
//
// Advances in its own per-frame step, on scaled time unless `unscaledTime`.
// At the end: Hold keeps the last pose and stays playing until stop(); Loop
// starts over; None stops, which puts the animated children back as they
// were before playing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/pose_bindings.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/component.h"

namespace sl {

enum class TimelineWrap { Hold, Loop, None };
std::span<const std::string_view> enumNames(TimelineWrap);

class TimelinePlayer : public Component {
public:
    AssetRef<TimelineAsset> timeline;
    /// Starts playing each time the component is enabled.
    bool playOnAwake = false;
    TimelineWrap wrapMode = TimelineWrap::Hold;
    /// Counts real time, so it plays while the time scale is 0.
    bool unscaledTime = false;

    static void describe(TypeBuilder<TimelinePlayer>& t);

    /// Plays from the start (also when already playing). Logged and ignored
    /// without a timeline.
    void play();
    /// Stops and puts the animated children back: transforms to their pose
    /// before the first play, activation targets as each track's `after` says.
    /// Does nothing when not playing.
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds since the start of the current play.
    double time() const { return time_; }
    /// Moves to `t` seconds (clamped to the timeline) and poses at once.
    void setTime(double t);
    /// The timeline's length; 0 without one.
    double duration() const { return timeline ? timeline->duration : 0.0; }
    /// Poses the children for the current time.
    void evaluate();

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    bool bind();
    std::string label() const;

    const TimelineAsset* bound_ = nullptr;
    PoseBindings bindings_;
    struct ActivationTarget {
        Ref<Object> object;
        bool rest = true;
    };
    std::vector<ActivationTarget> targets_;
    bool playing_ = false;
    double time_ = 0;
};

}  // namespace sl
