// The transforms a set of animation channels drives under one object, with the
// rest pose each had when it was first bound, so that a channel no clip drives
// returns to it and a stopped timeline can put everything back.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace sl {

/// One channel's value: `v` for position and scale, `q` for rotation.
struct PoseValue {
    Vec3 v;
    Quat q;

    /// A track sample (Euler degrees for rotation) as a pose value.
    static PoseValue fromSample(TrackProperty p, Vec3 sample);
    /// Linear blend (spherical for rotation) from a to b by f in [0, 1].
    static PoseValue blend(TrackProperty p, const PoseValue& a, const PoseValue& b, float f);
};

class PoseBindings {
public:
    /// Replaces the channel list; every binding is dropped.
    void reset(std::vector<AnimChannel> channels);
    size_t size() const { return bindings_.size(); }
    const AnimChannel& channel(size_t i) const { return bindings_[i].channel; }

    /// Binds every channel whose target is not bound (or has been destroyed)
    /// to the descendant of `root` at its path, capturing its rest value. A
    /// missing path is logged once, naming `owner`.
    void bind(Transform& root, std::string_view owner);

    bool bound(size_t i) const { return static_cast<bool>(bindings_[i].target); }
    const PoseValue& rest(size_t i) const { return bindings_[i].rest; }
    /// The target's current value (the rest value when unbound).
    PoseValue read(size_t i) const;
    /// Sets the target's value; unbound channels are skipped.
    void write(size_t i, const PoseValue& value);
    /// Puts every bound target back to its rest value.
    void restoreRest();

private:
    struct Binding {
        AnimChannel channel;
        Ref<Transform> target;
        PoseValue rest;
        bool warned = false;
    };
    std::vector<Binding> bindings_;
};

}  // namespace sl
