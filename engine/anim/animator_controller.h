// An animation state machine as authored content: named parameters, states
// playing clips, and transitions between them. Read-only and shared; each
// Animator keeps its own parameter values and current state.
//
//   {"parameters": [{"name": "speed", "type": "float"}, {"name": "attack", "type": "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speed": 1.2},
//               {"name": "Attack", "clip": "attack"}],
//    "transitions": [
//      {"from": "Idle", "to": "Walk", "conditions": [{"param": "speed", "op": "greater", "value":
//      0.01}]},
//      {"from": "any", "to": "Attack", "conditions": [{"param": "attack", "op": "trigger"}]},
//      {"from": "Attack", "to": "Idle", "exitTime": 1, "duration": 0.1}]}
//
// A state's "clip" names a clip asset (assets/animations/<name>.clip.json) or
// holds the clip itself as an object; a state without a clip holds the rest pose.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace sl {

class AssetStore;

enum class AnimParamType { Float, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

enum class ConditionOp { Greater, Less, True, False, Trigger };

struct AnimCondition {
    int param = 0;
    ConditionOp op = ConditionOp::Trigger;
    float threshold = 0;
};

struct AnimState {
    std::string name;
    /// Null for a state that holds the rest pose.
    std::shared_ptr<const AnimationClip> clip;
    /// Playback rate of this state, multiplied by the animator's.
    float speed = 1;
    /// For each track of the clip, its channel in the controller's channel list.
    std::vector<int> trackChannels;
};

struct AnimTransition {
    /// Source state, or kAnyState for a transition checked from every state.
    int from = 0;
    int to = 0;
    /// Every condition must hold.
    std::vector<AnimCondition> conditions;
    /// When set, the source state's normalised time must have reached exitTime.
    bool hasExitTime = false;
    float exitTime = 1;
    /// Seconds over which the pose blends from the old state to the new one.
    float duration = 0;
    /// For "any" transitions: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

/// A transform property animated by some clip of the controller.
struct AnimChannel {
    std::string path;
    TrackProperty property = TrackProperty::Position;
};

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    /// In authored order; "any" transitions are checked before the others.
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
    /// Every (path, property) animated by any state's clip.
    std::vector<AnimChannel> channels;

    /// Index of a parameter or state by name; -1 when absent.
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;

    /// Parses a controller; named clips come from `store`. Null with
    /// "<where>: <json path>: <reason>" on bad content.
    static std::shared_ptr<AnimatorController> fromJson(std::string name, const Json& j,
                                                        AssetStore* store, std::string_view where,
                                                        std::string& error);
};

}  // namespace sl
