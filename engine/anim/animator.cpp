// The animation state machine player.
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sl {

// Plays a controller's state machine and poses child transforms from the current state's clip.
// Parameter access, play() and advance() first go through ready(), which rebuilds the per-animator
// data when the controller asset has changed. advance() then takes at most one transition, moves
// the state time, writes the pose and calls the crossed events, in that order. floats_ and flags_
// are indexed like the controller's parameters, pose_ and fadeFrom_ like its channels. generation_
// changes on each rebuild and play(), which tells event delivery that its state was replaced.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .handler("setTrigger", &Animator::triggerHandler)
        .handler("resetTrigger", &Animator::resetTriggerHandler);
}

std::string Animator::label() const {
    return "Animator on '" + object().path() + "'";
}

// The key alone decides what counts as a repeat. param() passes the bare parameter name, so an
// unknown name and a later type mismatch on that name share one log line, even across a change of
// controller.
void Animator::warnOnce(const std::string& key, const std::string& message) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    logLine(label() + ": " + message);
}

// Compares the controller with the one last built for, so the usual call costs one pointer test. A
// change drops parameter values, state and any fade, then enters the default state.
bool Animator::ready() {
    const AnimatorController* c = controller.get();
    if (c == built_)
        return c != nullptr;
    built_ = c;
    ++generation_;
    floats_.clear();
    flags_.clear();
    state_ = -1;
    time_ = 0;
    fadeDuration_ = 0;
    if (!c) {
        bindings_.reset({});
        return false;
    }
    // Both arrays get an entry for each parameter whatever its type, so one index serves either.
    // With a float "speed" and a trigger "attack", the trigger is flags_[1] and floats_[1] goes
    // unused.
    for (const auto& p : c->parameters) {
        floats_.push_back(p.defaultFloat);
        flags_.push_back(p.defaultBool ? 1 : 0);
    }
    // The channels must be in place before enterState(), which binds them to the child transforms.
    bindings_.reset(c->channels);
    pose_.assign(c->channels.size(), {});
    fadeFrom_.assign(c->channels.size(), {});
    enterState(c->defaultState, 0);
    return true;
}

int Animator::param(std::string_view name, AnimParamType type) {
    if (!ready()) {
        warnOnce("#controller", "no controller to set '" + std::string(name) + "' on");
        return -1;
    }
    int i = built_->findParameter(name);
    if (i < 0) {
        warnOnce(std::string(name), "no parameter '" + std::string(name) + "'");
        return -1;
    }
    if (built_->parameters[i].type != type) {
        // Indexed by the enum's value, so the order must match AnimParamType.
        static constexpr const char* kNames[] = {"float", "bool", "trigger"};
        warnOnce(std::string(name), "parameter '" + std::string(name) + "' is a " +
                                        kNames[static_cast<int>(built_->parameters[i].type)] +
                                        ", not a " + kNames[static_cast<int>(type)]);
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, AnimParamType::Float); i >= 0)
        floats_[i] = value;
}

float Animator::getFloat(std::string_view name) {
    int i = param(name, AnimParamType::Float);
    return i >= 0 ? floats_[i] : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, AnimParamType::Bool); i >= 0)
        flags_[i] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) {
    int i = param(name, AnimParamType::Bool);
    return i >= 0 && flags_[i];
}

void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, AnimParamType::Trigger); i >= 0)
        flags_[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, AnimParamType::Trigger); i >= 0)
        flags_[i] = 0;
}

bool Animator::isTriggerSet(std::string_view name) {
    int i = param(name, AnimParamType::Trigger);
    return i >= 0 && flags_[i];
}

// Asks the controller directly instead of going through ready(), so it neither rebuilds nor logs.
bool Animator::hasParameter(std::string_view name) const {
    return controller && controller->findParameter(name) >= 0;
}

std::string_view Animator::currentState() {
    if (!ready() || state_ < 0)
        return {};
    return built_->states[state_].name;
}

double Animator::stateTime() {
    return ready() ? time_ : 0.0;
}

float Animator::normalizedTime() {
    if (!ready() || state_ < 0)
        return 0;
    const auto& clip = built_->states[state_].clip;
    if (!clip || clip->length <= 0)
        return static_cast<float>(time_);
    // 2 seconds into a looping 0.8 second clip gives 2.5.
    return static_cast<float>(time_ / clip->length);
}

bool Animator::play(std::string_view state) {
    if (!ready()) {
        warnOnce("#controller", "no controller to play '" + std::string(state) + "' on");
        return false;
    }
    int s = built_->findState(state);
    if (s < 0) {
        logLine(label() + ": no state '" + std::string(state) + "'");
        return false;
    }
    // Marks the running event batch as stale, even when the state played is the current one. The
    // new pose is written by the next advance().
    ++generation_;
    enterState(s, 0);
    return true;
}

// Tests without consuming anything; advance() clears the triggers once a transition is chosen.
// Exit time is measured in clip lengths, or in seconds when the state has no clip or a zero-length
// one.
bool Animator::conditionsHold(const AnimTransition& t) const {
    if (t.hasExitTime) {
        const auto& clip = built_->states[state_].clip;
        double n = clip && clip->length > 0 ? time_ / clip->length : time_;
        // time_ is a sum of frame steps, so the small tolerance keeps rounding from delaying an
        // exit by a frame.
        if (n + 1e-9 < t.exitTime)
            return false;
    }
    for (const auto& c : t.conditions) {
        switch (c.op) {
            case ConditionOp::Greater:
                // Strict, as is Less below: a value equal to the threshold satisfies neither.
                if (!(floats_[c.param] > c.threshold))
                    return false;
                break;
            case ConditionOp::Less:
                if (!(floats_[c.param] < c.threshold))
                    return false;
                break;
            case ConditionOp::True:
            case ConditionOp::Trigger:
                if (!flags_[c.param])
                    return false;
                break;
            case ConditionOp::False:
                if (flags_[c.param])
                    return false;
                break;
        }
    }
    return true;
}

// Returns the index of the first transition that holds, in authored order within each pass, or -1.
int Animator::pickTransition() const {
    const auto& ts = built_->transitions;
    // Transitions from any state come first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < ts.size(); ++i) {
            const auto& t = ts[i];
            bool any = t.from == AnimatorController::kAnyState;
            if (pass == 0 ? !any : (any || t.from != state_))
                continue;
            // Without this, a condition that stays true, such as a bool, would restart the state
            // on every frame.
            if (any && t.to == state_ && !t.canTransitionToSelf)
                continue;
            if (conditionsHold(t))
                return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::enterState(int state, float blendSeconds) {
    if (blendSeconds > 0 && state_ >= 0) {
        // Reads what the transforms show now, not the old clip's pose, so a transition that
        // interrupts a fade continues from the half-blended pose without a jump.
        for (size_t i = 0; i < bindings_.size(); ++i)
            fadeFrom_[i] = bindings_.read(i);
        fadeDuration_ = blendSeconds;
        fadeElapsed_ = 0;
    } else {
        fadeDuration_ = 0;
    }
    state_ = state;
    time_ = 0;
    // Repeated on every entry so that children created or replaced since the last one are picked
    // up.
    bindings_.bind(transform(), label());
}

void Animator::applyPose() {
    const AnimState& st = built_->states[state_];
    // Starting from rest returns channels that this clip doesn't drive to their rest value, and
    // gives a state without a clip its pose.
    for (size_t i = 0; i < bindings_.size(); ++i)
        pose_[i] = bindings_.rest(i);
    if (st.clip) {
        float t = st.clip->clipTime(time_);
        for (size_t k = 0; k < st.clip->tracks.size(); ++k) {
            const auto& track = st.clip->tracks[k];
            pose_[st.trackChannels[k]] = PoseValue::fromSample(track.property, track.sample(t));
        }
    }
    bool fading = fadeDuration_ > 0;
    // 0.025 seconds into a 0.1 second fade gives 0.25, a quarter of the way to the new pose.
    float f = fading ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (!bindings_.bound(i))
            continue;
        const auto& ch = bindings_.channel(i);
        bindings_.write(
            i, fading ? PoseValue::blend(ch.property, fadeFrom_[i], pose_[i], f) : pose_[i]);
    }
    // The fade ends only after the full new pose has been written at f = 1.
    if (fading && f >= 1.0f)
        fadeDuration_ = 0;
}

// Needs a current state with a clip. The caller must keep that clip alive, as the events point
// into it.
void Animator::callEvents(const std::vector<const AnimationEvent*>& events, uint64_t generation) {
    // Copied, because a handler may drop the controller that owns the clip.
    const std::string clipName = built_->states[state_].clip->name;
    for (const AnimationEvent* e : events) {
        // A handler may switch this animator off, replace its controller or
        // restart its state; the rest of the frame's events then lapse.
        if (!isLive() || generation != generation_)
            return;
        bool received = false;
        // Every component with a matching handler gets the event; a failure in one is logged and
        // the others are still called.
        for (Component* c : object().getComponents<Component>()) {
            const ComponentType* type = c->type();
            const HandlerFn* fn = type ? type->handler(e->handler) : nullptr;
            if (!fn)
                continue;
            received = true;
            std::string error;
            if (!(*fn)(*c, e->arg, error))
                logLine(label() + ": event '" + e->handler + "' of clip '" + clipName + "' on " +
                        std::string(type->name()) + ": " + error);
        }
        if (!received)
            warnOnce("#event:" + e->handler,
                     "event '" + e->handler + "' of clip '" + clipName + "' has no receiver");
    }
}

void Animator::advance(float dt) {
    if (!ready() || state_ < 0)
        return;
    const float rate = std::max(0.0f, speed);
    if (int t = pickTransition(); t >= 0) {
        const AnimTransition& tr = built_->transitions[t];
        // Consumes only the triggers this transition tested; others stay set for later frames.
        for (const auto& c : tr.conditions) {
            if (c.op == ConditionOp::Trigger)
                flags_[c.param] = 0;
        }
        enterState(tr.to, tr.duration);
    }
    const AnimState& st = built_->states[state_];
    // Taken after a possible transition, so a new state starts from 0 and an event authored at
    // time 0 is crossed in its first step.
    const double from = time_;
    time_ += static_cast<double>(std::max(0.0f, dt)) * rate * st.speed;
    // Fades follow the animator's speed but not the state's. With dt 0.05, speed 2 and state speed
    // 0.5, the fade moves 0.1 seconds and the state 0.05.
    if (fadeDuration_ > 0)
        fadeElapsed_ += std::max(0.0f, dt) * rate;
    // Written before the events, so handlers see this frame's pose.
    applyPose();
    if (st.clip && !st.clip->events.empty()) {
        // Held while handlers run: one of them may drop the controller.
        std::shared_ptr<const AnimationClip> clip = st.clip;
        std::vector<const AnimationEvent*> crossed;
        clip->eventsBetween(from, time_, crossed);
        if (!crossed.empty())
            callEvents(crossed, generation_);
    }
}

void Animator::onUpdate() {
    // A stopped clock freezes the state machine too, transitions included.
    float dt = world().time().deltaTime;
    // advance() would still take a transition with a dt of 0, so the test has to be here.
    if (dt > 0)
        advance(dt);
}

}  // namespace sl
