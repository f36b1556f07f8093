// The level checker's measures; see measure.h.
#include "tools/level_checker/measure.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_index.h"
#include "engine/render/camera.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"

namespace sl::checker {

using namespace sl::game;

namespace {

/// The walled floor: 19 cells of one unit either way, centred on the level.
constexpr float kHalfFloor = 9.5f;
/// Sample points per unit of floor, each way.
constexpr int kPerUnit = 2;
/// A point this near a wall's collider (at a character's middle) is wall.
constexpr float kWallClearance = 0.2f;
/// A character's head above his feet, as the follow framing keeps it on screen.
constexpr float kHead = 1.7f;

/// Whether a live cone sees feet at `p`, as its own scan tests them: within
/// its reach less one unit, inside half its angle of its axis (ahead, or down
/// for a drone), with no obstacle between.
bool coneSees(const PhysicsWorld& physics, const FieldOfView& v, const RayGather& rays, Vec3 p) {
    const Transform& t = v.transform();
    const Vec3 eye = t.position();
    const Vec3 to = p - eye;
    const float d = to.length();
    if (d > v.viewRadius - 1.0f || d < 1e-4f)
        return d <= 1e-4f;
    const Vec3 axis = v.isDrone ? -t.up() : t.forward();
    const Vec3 dir = to / d;
    if (!(angleBetween(axis, dir) < v.viewAngle / 2))
        return false;
    return !physics.raycast(rays, dir, d);
}

}  // namespace

bool onScreen(Vec3 s, int width, int height) {
    return s.z > 0 && s.x >= 0 && s.x <= static_cast<float>(width) && s.y >= 0 &&
           s.y <= static_cast<float>(height);
}

void PlayMeasures::begin(World& world, Object& root, Vec3 playerFeet) {
    begun_ = true;
    floor_.clear();
    LayerMask walls = 0;
    for (EnnemiePatrol* e : root.getComponentsInChildren<EnnemiePatrol>(true))
        if (FieldOfView* v = e->view.get())
            walls |= v->obstacleMask;
    const PhysicsWorld& physics = PhysicsWorld::in(world);
    const Vec3 centre = root.transform().position();
    std::vector<Collider*> hits;
    const int n = static_cast<int>(2 * kHalfFloor) * kPerUnit;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Vec3 p{centre.x - kHalfFloor + (static_cast<float>(i) + 0.5f) / kPerUnit,
                         playerFeet.y,
                         centre.z - kHalfFloor + (static_cast<float>(j) + 0.5f) / kPerUnit};
            if (walls)
                physics.overlapSphere(p + Vec3{0, 0.9f, 0}, kWallClearance, walls, hits,
                                      QueryTriggers::Ignore);
            if (hits.empty())
                floor_.push_back(p);
        }
    }
}

void PlayMeasures::frame(World& world, Vec3 player, const std::set<const Object*>& alive,
                         double now) {
    // Framing: every enemy near the player, feet and head, on the drawn screen.
    if (const Camera* cam = Camera::main(world)) {
        bool all = true;
        for (const Object* o : alive) {
            const Vec3 p = o->transform().position();
            if (Vec3{p.x - player.x, 0, p.z - player.z}.length() > kNearby)
                continue;
            for (float h : {0.0f, kHead})
                all = all && onScreen(cam->worldToScreenPoint(p + Vec3{0, h, 0}), cam->pixelWidth(),
                                      cam->pixelHeight());
        }
        ++frames_;
        framed_ += all;
    }

    // The floor to keep off, a few times a second.
    if (now < nextWatch_ || floor_.empty())
        return;
    nextWatch_ = now + kWatchEvery;
    const Look l = look(world, alive);
    watchedSum_ +=
        static_cast<double>(l.seen.size() + l.armed.size()) / static_cast<double>(floor_.size());
    ++looks_;
}

PlayMeasures::Look PlayMeasures::look(World& world, const std::set<const Object*>& alive) const {
    PhysicsWorld& physics = PhysicsWorld::in(world);
    struct Cone {
        const FieldOfView* view;
        RayGather rays;
    };
    std::vector<Cone> cones;
    for (EnnemiePatrol* e : world.findObjectsOfType<EnnemiePatrol>()) {
        const FieldOfView* v = e->view.get();
        if (!v || !v->enabled() || !v->object().activeInHierarchy() || !alive.count(&e->object()))
            continue;
        cones.push_back({v, {}});
        physics.gatherRays(v->transform().position(), v->viewRadius, v->obstacleMask,
                           cones.back().rays);
    }
    std::vector<Aabb> armed;
    for (LaserController* l : world.findObjectsOfType<LaserController>())
        if (l->CanDie)
            for (Collider* c : l->object().getComponents<Collider>())
                armed.push_back(c->bounds());
    for (SpikeController* s : world.findObjectsOfType<SpikeController>())
        if (s->EnableCollider)
            for (Collider* c : s->object().getComponents<Collider>())
                armed.push_back(c->bounds());
    Look out;
    for (const Vec3& p : floor_) {
        bool seen = false;
        for (size_t k = 0; k < cones.size() && !seen; ++k)
            seen = coneSees(physics, *cones[k].view, cones[k].rays, p);
        bool under = false;
        for (const Aabb& b : armed)
            under = under || (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z);
        (seen ? out.seen : under ? out.armed : out.clear).push_back(p);
    }
    return out;
}

double PlayMeasures::watchedShare() const {
    return looks_ ? watchedSum_ / looks_ : 0.0;
}

double PlayMeasures::framedShare() const {
    return frames_ ? static_cast<double>(framed_) / static_cast<double>(frames_) : 1.0;
}

}  // namespace sl::checker
