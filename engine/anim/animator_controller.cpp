// Reading animation state machines.
#include "engine/anim/animator_controller.h"

#include "engine/anim/anim_json.h"
#include "engine/core/asset_store.h"

namespace sl {

// Builds a state machine from JSON and replaces the names in it with indices, so playback does not
// have to search for them. Parameters are read first, then states with their clips, and
// transitions last, because conditions refer to parameters and transitions refer to states. The
// readers share one context that tracks the JSON path. Its fail() throws, so code after a failed
// check can rely on the check having passed, and fromJson turns the exception into null and a
// message.
int AnimatorController::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == n)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == n)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

const Json& requireList(const Json& j, std::string_view key, ReadContext& ctx, bool required) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    if (it == j.end()) {
        if (required)
            ctx.fail("missing '" + std::string(key) + "'");
        return empty;
    }
    if (!it->is_array()) {
        ctx.push(key);
        ctx.fail("expected a list");
    }
    return *it;
}

void readParameters(AnimatorController& c, const Json& list, ReadContext& ctx) {
    ctx.push("parameters");
    for (size_t i = 0; i < list.size(); ++i) {
        ctx.push(i);
        const Json& p = list[i];
        requireKnownKeys(p, ctx, {"name", "type", "default"});
        AnimParameter param;
        param.name = requireString(p, "name", ctx);
        // Lookup returns the first match, so a second parameter of the same name could never be
        // reached. The new one is not in the list yet and cannot match itself.
        if (c.findParameter(param.name) >= 0)
            ctx.fail("a second parameter named '" + param.name + "'");
        std::string type = requireString(p, "type", ctx);
        if (type == "float") {
            param.type = AnimParamType::Float;
            param.defaultFloat = optionalNumber(p, "default", 0, ctx);
        } else if (type == "bool") {
            param.type = AnimParamType::Bool;
            param.defaultBool = optionalBool(p, "default", false, ctx);
        } else if (type == "trigger") {
            param.type = AnimParamType::Trigger;
            if (p.contains("default")) {
                ctx.push("default");
                ctx.fail("a trigger has no default");
            }
        } else {
            ctx.push("type");
            ctx.fail("unknown parameter type '" + type + "' (float, bool or trigger)");
        }
        c.parameters.push_back(std::move(param));
        ctx.pop();
    }
    ctx.pop();
}

// A channel is one property of one child path, shared by the states that animate it. If two states
// both rotate "LegL", the first adds the channel and the second gets the same index, which lets
// the animator blend from one state to the other.
int channelFor(AnimatorController& c, const TransformTrack& t) {
    for (size_t i = 0; i < c.channels.size(); ++i) {
        if (c.channels[i].path == t.path && c.channels[i].property == t.property)
            return static_cast<int>(i);
    }
    c.channels.push_back({t.path, t.property});
    return static_cast<int>(c.channels.size() - 1);
}

void readStates(AnimatorController& c, const Json& list, AssetStore* store, ReadContext& ctx) {
    ctx.push("states");
    // The animator enters a default state as soon as it has a controller, so there must be one to
    // enter.
    if (list.empty())
        ctx.fail("a controller needs at least one state");
    for (size_t i = 0; i < list.size(); ++i) {
        ctx.push(i);
        const Json& s = list[i];
        requireKnownKeys(s, ctx, {"name", "clip", "speed"});
        AnimState state;
        state.name = requireString(s, "name", ctx);
        // readTransitions takes this word in "from" as the marker for every state, so a state of
        // that name could not be addressed.
        if (state.name == "any")
            ctx.fail("'any' is reserved for transitions from every state");
        if (c.findState(state.name) >= 0)
            ctx.fail("a second state named '" + state.name + "'");
        state.speed = optionalNumber(s, "speed", 1, ctx);
        if (state.speed < 0) {
            ctx.push("speed");
            ctx.fail("speed must not be negative");
        }
        // A null clip counts as absent: the state is valid, has no tracks and shows the rest pose.
        if (auto clip = s.find("clip"); clip != s.end() && !clip->is_null()) {
            ctx.push("clip");
            if (clip->is_object()) {
                // A clip written inside the state gets a combined name: state "walk" of controller
                // "hero" gives "hero/walk". It reads with the same context, so its errors carry
                // the path through this state.
                state.clip = AnimationClip::read(c.name + "/" + state.name, *clip, ctx);
            } else if (clip->is_string()) {
                auto clipName = clip->get<std::string>();
                if (!store)
                    ctx.fail("named clips need an asset store");
                std::string error;
                // The store's own reason is put into this message, so a broken clip file is
                // reported along with the state that needs it.
                state.clip = store->get<AnimationClip>(clipName, &error);
                if (!state.clip)
                    ctx.fail("clip '" + clipName + "': " + error);
            } else {
                ctx.fail("expected a clip name or a clip object");
            }
            ctx.pop();
            // One entry per track in track order; applyPose() uses the same index for both lists.
            for (const auto& t : state.clip->tracks)
                state.trackChannels.push_back(channelFor(c, t));
        }
        c.states.push_back(std::move(state));
        ctx.pop();
    }
    ctx.pop();
}

AnimCondition readCondition(const AnimatorController& c, const Json& j, ReadContext& ctx) {
    requireKnownKeys(j, ctx, {"param", "op", "value"});
    AnimCondition cond;
    std::string name = requireString(j, "param", ctx);
    cond.param = c.findParameter(name);
    // Has to fail before the index is used below to look up the parameter's type.
    if (cond.param < 0) {
        ctx.push("param");
        ctx.fail("unknown parameter '" + name + "'");
    }
    std::string op = requireString(j, "op", ctx);
    AnimParamType type = c.parameters[cond.param].type;
    // Throws through fail(), so the branches that call it do not go on with an operator left
    // unset.
    auto wrongOp = [&](const char* allowed) {
        ctx.push("op");
        ctx.fail("'" + op + "' does not suit parameter '" + name + "' (" + allowed + ")");
    };
    switch (type) {
        case AnimParamType::Float:
            if (op == "greater")
                cond.op = ConditionOp::Greater;
            else if (op == "less")
                cond.op = ConditionOp::Less;
            else
                wrongOp("greater or less");
            // Float conditions have no default threshold; leaving out "value" is an error.
            cond.threshold = requireNumber(j, "value", ctx);
            break;
        case AnimParamType::Bool:
            if (op == "true")
                cond.op = ConditionOp::True;
            else if (op == "false")
                cond.op = ConditionOp::False;
            else
                wrongOp("true or false");
            break;
        case AnimParamType::Trigger:
            if (op != "trigger")
                wrongOp("trigger");
            cond.op = ConditionOp::Trigger;
            break;
    }
    // A value on a bool or trigger condition would have no effect, so it is refused rather than
    // ignored.
    if (type != AnimParamType::Float && j.contains("value")) {
        ctx.push("value");
        ctx.fail("only float conditions take a value");
    }
    return cond;
}

void readTransitions(AnimatorController& c, const Json& list, ReadContext& ctx) {
    ctx.push("transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        ctx.push(i);
        const Json& t = list[i];
        requireKnownKeys(
            t, ctx, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
        AnimTransition tr;
        std::string from = requireString(t, "from", ctx);
        std::string to = requireString(t, "to", ctx);
        // The test below goes by the word "any" and not by the index alone, so the marker is not
        // mistaken for a state that was not found.
        tr.from = from == "any" ? AnimatorController::kAnyState : c.findState(from);
        if (from != "any" && tr.from < 0) {
            ctx.push("from");
            ctx.fail("unknown state '" + from + "'");
        }
        // "any" fails here as a target, since no state can have that name.
        tr.to = c.findState(to);
        if (tr.to < 0) {
            ctx.push("to");
            ctx.fail("unknown state '" + to + "'");
        }
        // Fetched before the key is pushed, because requireList pushes it itself when the member
        // is not a list.
        const Json& conds = requireList(t, "conditions", ctx, false);
        ctx.push("conditions");
        for (size_t k = 0; k < conds.size(); ++k) {
            ctx.push(k);
            tr.conditions.push_back(readCondition(c, conds[k], ctx));
            ctx.pop();
        }
        ctx.pop();
        // Presence is kept apart from the value, since an exitTime of 0 is allowed and also counts
        // as a reason to leave the state.
        if (t.contains("exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = requireNumber(t, "exitTime", ctx);
            if (tr.exitTime < 0) {
                ctx.push("exitTime");
                ctx.fail("exitTime must not be negative");
            }
        }
        // With neither, the transition would hold in the first frame its source state is tested.
        if (!tr.hasExitTime && tr.conditions.empty())
            ctx.fail("a transition needs conditions or an exitTime");
        tr.duration = optionalNumber(t, "duration", 0, ctx);
        if (tr.duration < 0) {
            ctx.push("duration");
            ctx.fail("duration must not be negative");
        }
        // Matters only for transitions from any state; one that names its own state as source and
        // target is followed regardless.
        tr.canTransitionToSelf = optionalBool(t, "canTransitionToSelf", false, ctx);
        // File order is kept and decides priority: among transitions of the same kind, the first
        // whose conditions hold is taken.
        c.transitions.push_back(std::move(tr));
        ctx.pop();
    }
    ctx.pop();
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::fromJson(std::string name, const Json& j,
                                                                 AssetStore* store,
                                                                 std::string_view where,
                                                                 std::string& error) {
    AssetReadContext ctx;
    try {
        requireKnownKeys(j, ctx, {"parameters", "defaultState", "states", "transitions"});
        auto c = std::make_shared<AnimatorController>();
        c->name = std::move(name);
        readParameters(*c, requireList(j, "parameters", ctx, false), ctx);
        readStates(*c, requireList(j, "states", ctx, true), store, ctx);
        if (j.contains("defaultState")) {
            std::string def = requireString(j, "defaultState", ctx);
            // Looked up only now, because the states must have been read before a name can be
            // resolved.
            c->defaultState = c->findState(def);
            if (c->defaultState < 0) {
                ctx.push("defaultState");
                ctx.fail("unknown state '" + def + "'");
            }
        }
        readTransitions(*c, requireList(j, "transitions", ctx, false), ctx);
        return c;
    } catch (const ContentError& e) {
        // The partly built controller is released on the way here, so the caller gets a complete
        // one or null.
        error = describeContentError(where, e);
        return nullptr;
    }
}

}  // namespace sl
