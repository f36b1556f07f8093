// Plays an animation state machine on its object: keeps the parameter values
// and the current state, follows transitions, poses the child transforms from
// the current clip and calls the clip's handler events.
//
// The animator advances in its own per-frame step, on scaled time multiplied by
// `speed` (so a time scale of 0 freezes it), in scene order with the other
// components: a parameter set earlier in the same frame's per-frame steps is
// seen at once, one set later (or in a late step) on the next frame. Each
// frame it first takes at most one transition (consuming the triggers of its
// conditions), then moves the state's time, poses the children, and finally
// calls the events crossed. A frame of no scaled time (time scale 0) is
// skipped whole, transitions included. A disabled animator (or one on an inactive
// object) does not advance and its pose holds; it keeps its state and
// parameters for when it is enabled again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_bindings.h"
#include "engine/core/component.h"

namespace sl {

class Animator : public Component {
public:
    /// The state machine played; changing it restarts from its default state
    /// with default parameter values.
    AssetRef<AnimatorController> controller;
    /// Playback rate of the whole animator; negative values count as 0.
    float speed = 1;

    static void describe(TypeBuilder<Animator>& t);

    // Parameters. An unknown name, or one of another type, is logged once per
    // animator and otherwise ignored; getters then return false or 0.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    /// Sets a trigger; it stays set until a transition that tests it fires
    /// (which consumes it) or resetTrigger clears it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // State.
    /// Name of the current state; empty without a controller.
    std::string_view currentState();
    bool isInState(std::string_view name) { return currentState() == name; }
    /// Seconds of state time since the current state was entered (state speed
    /// and animator speed applied).
    double stateTime();
    /// State time over the clip's length (1 = one pass; grows past 1); the
    /// state time itself for a state without a clip.
    float normalizedTime();
    /// Switches to a state at once, without blending; false (logged) when
    /// there is no such state.
    bool play(std::string_view state);

    /// Runs the state machine for one frame of `dt` seconds (before `speed`).
    /// The per-frame step calls it with the scaled frame time; tools may call
    /// it directly.
    void advance(float dt);

protected:
    void onUpdate() override;

private:
    bool ready();
    int param(std::string_view name, AnimParamType type);
    bool conditionsHold(const AnimTransition& t) const;
    int pickTransition() const;
    void enterState(int state, float blendSeconds);
    void applyPose();
    void callEvents(const std::vector<const AnimationEvent*>& events, uint64_t generation);
    void warnOnce(const std::string& key, const std::string& message);
    std::string label() const;
    void triggerHandler(std::string name) { setTrigger(name); }
    void resetTriggerHandler(std::string name) { resetTrigger(name); }

    const AnimatorController* built_ = nullptr;
    std::vector<float> floats_;
    std::vector<char> flags_;  // bools and triggers
    int state_ = -1;
    double time_ = 0;
    uint64_t generation_ = 0;
    PoseBindings bindings_;
    std::vector<PoseValue> pose_;
    std::vector<PoseValue> fadeFrom_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace sl
