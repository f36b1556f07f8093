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
    // when disabled), so liveness needs no second look here.
    for (Renderer* r : renderers_) {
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
    addOnce(renderers_, r);
}

void RenderSystem::removeRenderer(Renderer& r) {
    removeItem(renderers_, r);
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
