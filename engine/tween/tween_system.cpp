// Tween bookkeeping and the per-frame step.
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace sl {

// Stores tweens, advances them in frameUpdate and sends each step through the tween's apply
// function, which hides whether a material colour or a callback receives the value. Finishing,
// killing or losing the target only sets the ended flag; entries are erased at the end of
// frameUpdate, so callbacks can kill tweens while the list is being walked. The destructor clears
// the flag shared with the handles, which then no longer reach the system.
TweenSystem::~TweenSystem() {
    *life_ = false;
}

TweenHandle TweenSystem::add(std::unique_ptr<Tween> t) {
    // Ids start at 1 and count up, so a handle to an erased tween does not match a newer one.
    t->id = ++nextId_;
    t->duration = std::max(t->duration, 0.0f);
    uint64_t id = t->id;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, life_, id);
}

// Ended tweens count as missing even before frameUpdate erases them, so late handle calls have no
// effect.
TweenSystem::Tween* TweenSystem::find(uint64_t id) const {
    for (const auto& t : tweens_) {
        if (t->id == id)
            return t->ended ? nullptr : t.get();
    }
    return nullptr;
}

bool TweenSystem::targetAlive(const Tween& t) {
    // No life token means no owner to wait on. The watchesAsset flag is needed because a weak
    // pointer that was never set also reads as expired, which would stop every value tween.
    if (t.ownerLife && !*t.ownerLife)
        return false;
    return !t.watchesAsset || !t.asset.expired();
}

void TweenSystem::finish(Tween& t, bool callComplete) {
    t.ended = true;
    if (callComplete && t.onComplete) {
        // Moved out first: the callback may start or kill tweens.
        auto fn = std::move(t.onComplete);
        fn();
    }
}

void TweenSystem::frameUpdate(float dt) {
    const float scaled = dt;
    const float unscaled = world_.time().unscaledDeltaTime;
    // Tweens started by callbacks during this pass wait for the next frame.
    const size_t count = tweens_.size();
    // Indexing stays valid when a callback appends and the vector reallocates; the Tween itself is
    // a separate heap object and does not move.
    for (size_t i = 0; i < count; ++i) {
        Tween* t = tweens_[i].get();
        if (t->ended)
            continue;
        if (!targetAlive(*t)) {
            t->ended = true;
            continue;
        }
        // The start colour is read here, not at creation, so changes made in between are picked
        // up.
        if (!t->started) {
            t->started = true;
            if (t->onStart)
                t->onStart();
        }
        t->elapsed += t->unscaled ? unscaled : scaled;
        // A small tolerance so that N frames of dt end a tween of N * dt on the Nth.
        bool done = t->duration <= 0 || t->elapsed + 1e-6 >= t->duration;
        // For duration 2 and elapsed 0.5 the progress is 0.25, which InQuad turns into 0.0625
        // before apply sees it.
        float progress = done ? 1.0f : static_cast<float>(t->elapsed / t->duration);
        t->apply(applyEase(t->ease, progress));
        if (done)
            finish(*t, true);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->ended; });
}

TweenHandle TweenSystem::colorTo(Renderer& renderer, Color to, float duration, size_t slot) {
    // Called for its effect too: it puts the renderer's own copy in the slot, so the asset passed
    // on below is that copy and not the shared material.
    if (!renderer.material(slot))
        return {};
    return colorTo(renderer.materials[slot].asset, to, duration, kBaseColor,
                   TweenOwner::of(renderer));
}

TweenHandle TweenSystem::colorTo(const std::shared_ptr<Material>& material, Color to,
                                 float duration, std::string_view property, TweenOwner owner) {
    if (!material)
        return {};
    auto t = std::make_unique<Tween>();
    t->ownerKey = owner.key;
    t->ownerLife = owner.life;
    t->targetKey = material.get();
    t->watchesAsset = true;
    t->asset = material;
    t->duration = duration;
    // Weak, so the tween does not keep the material alive. The from colour is shared by both
    // lambdas: onStart fills it, apply reads it.
    std::weak_ptr<Material> weak = material;
    auto from = std::make_shared<Color>();
    std::string prop(property);
    t->onStart = [weak, from, prop] {
        if (auto m = weak.lock())
            *from = m->getColor(prop);
    };
    t->apply = [weak, from, prop, to](float w) {
        if (auto m = weak.lock())
            m->setColor(prop, w >= 1 ? to : lerp(*from, to, w));
    };
    return add(std::move(t));
}

template <class T>
TweenHandle TweenSystem::valueTween(T from, T to, float duration, std::function<void(T)> onValue,
                                    TweenOwner owner, Mix<T> mix) {
    if (!onValue)
        return {};
    auto t = std::make_unique<Tween>();
    // Both keys are the owner, so killTweensOf finds the tween by it; with the default owner they
    // are null and only the handle or killAll can stop it early.
    t->ownerKey = t->targetKey = owner.key;
    t->ownerLife = owner.life;
    t->duration = duration;
    t->apply = [fn = std::move(onValue), from, to, mix](float w) {
        fn(w >= 1 ? to : mix(from, to, w));
    };
    return add(std::move(t));
}

TweenHandle TweenSystem::floatTo(float from, float to, float duration,
                                 std::function<void(float)> onValue, TweenOwner owner) {
    return valueTween<float>(from, to, duration, std::move(onValue), std::move(owner),
                             lerpUnclamped);
}

TweenHandle TweenSystem::vec3To(Vec3 from, Vec3 to, float duration,
                                std::function<void(Vec3)> onValue, TweenOwner owner) {
    return valueTween<Vec3>(from, to, duration, std::move(onValue), std::move(owner),
                            lerpUnclamped);
}

TweenHandle TweenSystem::colorValue(Color from, Color to, float duration,
                                    std::function<void(Color)> onValue, TweenOwner owner) {
    return valueTween<Color>(from, to, duration, std::move(onValue), std::move(owner), lerp);
}

int TweenSystem::killTweensOf(const void* target, bool complete) {
    if (!target)
        return 0;
    // Ids are gathered first because completing a tween runs callbacks that may add to tweens_. A
    // tween ended by an earlier callback is then skipped by kill but still counted in the result.
    std::vector<uint64_t> ids;
    for (const auto& t : tweens_) {
        if (!t->ended && (t->ownerKey == target || t->targetKey == target))
            ids.push_back(t->id);
    }
    for (uint64_t id : ids)
        kill(id, complete);
    return static_cast<int>(ids.size());
}

void TweenSystem::killAll() {
    // No completion callback runs, and the entries stay in the list until the next erase in
    // frameUpdate.
    for (auto& t : tweens_)
        t->ended = true;
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
}

bool TweenSystem::isActive(uint64_t id) const {
    const Tween* t = find(id);
    return t && targetAlive(*t);
}

void TweenSystem::setEase(uint64_t id, Ease ease) {
    if (Tween* t = find(id))
        t->ease = ease;
}

void TweenSystem::setOnComplete(uint64_t id, std::function<void()> fn) {
    if (Tween* t = find(id))
        t->onComplete = std::move(fn);
}

void TweenSystem::setUnscaled(uint64_t id, bool unscaled) {
    if (Tween* t = find(id))
        t->unscaled = unscaled;
}

void TweenSystem::kill(uint64_t id, bool complete) {
    Tween* t = find(id);
    if (!t)
        return;
    // With a dead target, even a completing kill falls through to the silent stop below.
    if (complete && targetAlive(*t)) {
        // A tween killed before its first step still needs onStart, so that apply does not run on
        // an unprepared tween.
        if (!t->started) {
            t->started = true;
            if (t->onStart)
                t->onStart();
        }
        t->apply(1);
        finish(*t, true);
        return;
    }
    t->ended = true;
}

TweenSystem& ensureTweenSystem(World& world) {
    if (auto* ts = world.system<TweenSystem>())
        return *ts;
    return world.addSystem<TweenSystem>(world);
}

TweenHandle tweenColor(Renderer& renderer, Color to, float duration) {
    auto* ts = renderer.world().system<TweenSystem>();
    return ts ? ts->colorTo(renderer, to, duration) : TweenHandle{};
}

TweenHandle tweenFloat(Component& owner, float from, float to, float duration,
                       std::function<void(float)> onValue) {
    auto* ts = owner.world().system<TweenSystem>();
    return ts ? ts->floatTo(from, to, duration, std::move(onValue), TweenOwner::of(owner))
              : TweenHandle{};
}

TweenHandle tweenVec3(Component& owner, Vec3 from, Vec3 to, float duration,
                      std::function<void(Vec3)> onValue) {
    auto* ts = owner.world().system<TweenSystem>();
    return ts ? ts->vec3To(from, to, duration, std::move(onValue), TweenOwner::of(owner))
              : TweenHandle{};
}

int killTweens(Component& owner, bool complete) {
    auto* ts = owner.world().system<TweenSystem>();
    // The address passed is the same Component pointer that TweenOwner::of stored as the key, so
    // the comparison also holds for derived types such as Renderer.
    return ts ? ts->killTweensOf(&owner, complete) : 0;
}

}  // namespace sl
