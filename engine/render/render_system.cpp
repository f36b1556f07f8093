// Registration, the present pass and culling.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"

namespace sl {

namespace {

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end())
        list.push_back(&item);
}

// Asks for the cache line holding `p`; never faults, even on a stale address.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// A transform's cached world pose spans a few lines; its object's component
// count sits just before it.
inline void prefetchTransform(const Transform* t) {
    const char* p = reinterpret_cast<const char*>(t);
    prefetch(p - 8);
    prefetch(p + 56);
    prefetch(p + 120);
}

template <class T>
void removeItem(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

void RenderSystem::present() {
    // A snapshot: listeners may add or remove others while they run.
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& x) { return x.listener == l.listener; });
        if (stillThere)
            l.listener->beforeCull();
    }
    cull();
    if (backend_)
        backend_->drawFrame(*this);
}

void RenderSystem::cull() {
    std::vector<Frustum>& frustums = frustums_;  // kept between frames: no allocation
    frustums.clear();
    for (Camera* c : cameras_) {
        if (c->isLive())
            frustums.push_back(c->frustum());
    }
    // Only live renderers are registered (they join when enabled and leave
    // when disabled), so liveness needs no second look here. The renderers
    // are scattered in memory and each one's work is a chain of loads
    // (renderer, filter, mesh, transform), so the memory of the renderers a
    // few places ahead is asked for while this one is worked on: the
    // renderer and its transform far ahead, what the renderer points to
    // nearer.
    constexpr size_t kFar = 12;
    constexpr size_t kNear = 6;
    const size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kFar < n) {
            prefetch(renderers_[i + kFar]);
            prefetchTransform(transforms_[i + kFar]);
        }
        if (i + kNear < n)
            prefetch(renderers_[i + kNear]->cullHint_);
        Renderer* r = renderers_[i];
        bool visible = false;
        if (!frustums.empty()) {
            Bounds b = r->bounds();
            for (const Frustum& f : frustums) {
                if (f.intersects(b)) {
                    visible = true;
                    break;
                }
            }
        }
        r->visible_ = visible;
    }
    ++cullCount_;
}

void RenderSystem::setScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void RenderSystem::addRenderer(Renderer& r) {
    if (std::find(renderers_.begin(), renderers_.end(), &r) != renderers_.end())
        return;
    renderers_.push_back(&r);
    transforms_.push_back(&r.transform());
}

void RenderSystem::removeRenderer(Renderer& r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), &r);
    if (it == renderers_.end())
        return;
    transforms_.erase(transforms_.begin() + (it - renderers_.begin()));
    renderers_.erase(it);
}

void RenderSystem::addCamera(Camera& c) {
    addOnce(cameras_, c);
}

void RenderSystem::removeCamera(Camera& c) {
    removeItem(cameras_, c);
}

void RenderSystem::addPreCullListener(PreCullListener& l, int order) {
    removePreCullListener(l);
    auto at = std::upper_bound(listeners_.begin(), listeners_.end(), order,
                               [](int o, const Listener& x) { return o < x.order; });
    listeners_.insert(at, {&l, order});
}

void RenderSystem::removePreCullListener(PreCullListener& l) {
    std::erase_if(listeners_, [&](const Listener& x) { return x.listener == &l; });
}

RenderSystem& ensureRenderSystem(World& world) {
    if (auto* rs = world.system<RenderSystem>())
        return *rs;
    auto& rs = world.addSystem<RenderSystem>();
    for (Renderer* r : world.findObjectsOfType<Renderer>())
        rs.addRenderer(*r);
    for (Camera* c : world.findObjectsOfType<Camera>())
        rs.addCamera(*c);
    return rs;
}

}  // namespace sl
