// Tween basics: easing curves, the owner a tween lives and dies with, and the
// handle game code keeps to chain options onto a tween or kill it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/core/ref.h"

namespace sl {

class Component;
class Object;
class TweenSystem;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine, OutCubic };
std::span<const std::string_view> enumNames(Ease);
/// The eased progress at t; exactly 0 for t <= 0 and exactly 1 for t >= 1.
float applyEase(Ease ease, float t);

/// What a tween belongs to: killing by its key stops it, and it stops
/// silently once the owner is destroyed. The default owner is nobody.
struct TweenOwner {
    const void* key = nullptr;
    LifeToken life;

    static TweenOwner of(const Component& c);
    static TweenOwner of(const Object& o);
};

/// Refers to one tween by id. Every call is harmless once the tween has
/// ended or been killed, and on a default (inert) handle.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Running: neither finished, killed nor stopped by a dead target.
    bool isActive() const;
    TweenHandle& setEase(Ease ease);
    /// Called once when the tween reaches its end (not when killed).
    TweenHandle& onComplete(std::function<void()> fn);
    /// Runs on real time, so it moves while the time scale is 0.
    TweenHandle& setUnscaled(bool unscaled = true);
    /// Stops the tween where it is; with `complete`, jumps to the end value
    /// and calls the completion callback first.
    void kill(bool complete = false);
    uint64_t id() const { return id_; }

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, LifeToken systemLife, uint64_t id)
        : system_(system), systemLife_(std::move(systemLife)), id_(id) {}
    TweenSystem* system() const { return systemLife_ && *systemLife_ ? system_ : nullptr; }

    TweenSystem* system_ = nullptr;
    LifeToken systemLife_;
    uint64_t id_ = 0;
};

}  // namespace sl
