// The world's tweens: values that move from a start to an end over a
// duration, along an easing curve. Tweens advance in the per-frame phase, in
// the system's frameUpdate: once a frame, after every component's per-frame
// step and before the routines waiting for time resume. They run on scaled
// time (real time with setUnscaled). A tween started before that point of a
// frame makes its first step in that frame; one started later (in a routine,
// a late step or a tween's callback) makes it in the next. A tween whose owner
// or material is destroyed stops silently, without its completion callback.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

namespace sl {

class Renderer;
class World;

class TweenSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Tween; }
    explicit TweenSystem(World& world) : world_(world) {}
    ~TweenSystem() override;

    /// Steps every running tween by `dt` scaled seconds (or the frame's real
    /// time for unscaled ones).
    void frameUpdate(float dt) override;

    /// The renderer's own material (Renderer::material, a copy on first use)
    /// in slot `slot`: its "_BaseColor" goes from its value when the tween
    /// first steps to `to`, linearly. Owned by the renderer. Inert when the
    /// slot is empty.
    TweenHandle colorTo(Renderer& renderer, Color to, float duration, size_t slot = 0);
    /// A colour property of a material (shared by all its users unless it is
    /// a renderer's own copy). Stops when the material is freed.
    TweenHandle colorTo(const std::shared_ptr<Material>& material, Color to, float duration,
                        std::string_view property = kBaseColor, TweenOwner owner = {});
    /// Values from `from` to `to`, each step handed to `onValue` (the last
    /// one is exactly `to`).
    TweenHandle floatTo(float from, float to, float duration, std::function<void(float)> onValue,
                        TweenOwner owner = {});
    TweenHandle vec3To(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue,
                       TweenOwner owner = {});
    TweenHandle colorValue(Color from, Color to, float duration, std::function<void(Color)> onValue,
                           TweenOwner owner = {});

    /// Kills every tween whose owner key or tweened material is `target`;
    /// returns how many. With `complete` each jumps to its end first.
    int killTweensOf(const void* target, bool complete = false);
    void killAll();
    /// Running tweens.
    size_t activeCount() const;

    // Handle operations (TweenHandle calls these).
    bool isActive(uint64_t id) const;
    void setEase(uint64_t id, Ease ease);
    void setOnComplete(uint64_t id, std::function<void()> fn);
    void setUnscaled(uint64_t id, bool unscaled);
    void kill(uint64_t id, bool complete);

private:
    struct Tween {
        uint64_t id = 0;
        const void* ownerKey = nullptr;
        const void* targetKey = nullptr;
        LifeToken ownerLife;
        bool watchesAsset = false;
        std::weak_ptr<void> asset;
        float duration = 0;
        double elapsed = 0;
        Ease ease = Ease::Linear;
        bool unscaled = false;
        bool started = false;
        bool ended = false;
        std::function<void()> onStart;
        /// Receives the eased progress; 1 means the exact end value.
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };

    template <class T>
    using Mix = T (*)(T, T, float);
    /// A tween that hands `mix(from, to, eased)` to `onValue` each step and
    /// exactly `to` on the last; inert without `onValue`.
    template <class T>
    TweenHandle valueTween(T from, T to, float duration, std::function<void(T)> onValue,
                           TweenOwner owner, Mix<T> mix);
    TweenHandle add(std::unique_ptr<Tween> t);
    Tween* find(uint64_t id) const;
    static bool targetAlive(const Tween& t);
    void finish(Tween& t, bool callComplete);

    World& world_;
    LifeToken life_ = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 0;
};

/// The world's tween system, added on first call.
TweenSystem& ensureTweenSystem(World& world);

// Shorthands that use the owner's world's tween system; without one they
// return an inert handle and change nothing.

/// Tweens the renderer's own material colour to `to`, linearly (the
/// "DOColor" of the game's code).
TweenHandle tweenColor(Renderer& renderer, Color to, float duration);
TweenHandle tweenFloat(Component& owner, float from, float to, float duration,
                       std::function<void(float)> onValue);
TweenHandle tweenVec3(Component& owner, Vec3 from, Vec3 to, float duration,
                      std::function<void(Vec3)> onValue);
/// Kills the tweens owned by `owner` (or tweening its material, for renderers).
int killTweens(Component& owner, bool complete = false);

}  // namespace sl
