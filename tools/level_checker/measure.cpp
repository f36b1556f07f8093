// The level checker's measures; see measure.h.
#include "tools/level_checker/measure.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_index.h"
#include "engine/render/camera.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level/follow_framing.h"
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
/// The walls around the map, and the share of the field past them that
/// counts a frame as showing beyond the walls.
constexpr float kHalfWalls = 10.0f;
constexpr float kBeyondCounted = 0.1f;
/// The shares of the screen's height that the HUD's top bar (90 of the 960
/// layout units) and the advert band with the buttons (50) cover: the field a
/// player sees the map in lies between them.
constexpr float kTopBar = 90.0f / 960.0f;
constexpr float kBottomBand = 50.0f / 960.0f;

/// Share of the field whose ray meets no floor inside the walls of a level
/// centred on `centre`, on a 48 x 48 raster of the drawn camera.
float beyondTheWalls(const Camera& cam, Vec3 centre, float floorY) {
    constexpr int kGrid = 48;
    const float w = static_cast<float>(cam.pixelWidth());
    const float h = static_cast<float>(cam.pixelHeight());
    const float low = h * kBottomBand, high = h * (1 - kTopBar);
    int out = 0;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const float x = (static_cast<float>(i) + 0.5f) / kGrid * w;
            const float y = low + (static_cast<float>(j) + 0.5f) / kGrid * (high - low);
            const Vec3 a = cam.screenToWorldPoint({x, y, 1});
            const Vec3 d = cam.screenToWorldPoint({x, y, 2}) - a;
            if (d.y >= 0) {
                ++out;
                continue;
            }
            const Vec3 g = a + d * ((floorY - a.y) / d.y) - centre;
            out += std::fabs(g.x) > kHalfWalls || std::fabs(g.z) > kHalfWalls;
        }
    }
    return static_cast<float>(out) / (kGrid * kGrid);
}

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

bool inField(Vec3 s, int width, int height) {
    const float h = static_cast<float>(height);
    return s.z > 0 && s.x >= 0 && s.x <= static_cast<float>(width) && s.y >= h * kBottomBand &&
           s.y <= h * (1 - kTopBar);
}

void PlayMeasures::begin(World& world, Object& root, Vec3 playerFeet) {
    begun_ = true;
    floor_.clear();
    traceFraming_ = std::getenv("SL_LEVELS_FRAMING") != nullptr;
    centre_ = root.transform().position();
    floorY_ = playerFeet.y;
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
    // Framing: every enemy near the player, feet and head, in the drawn field.
    if (const Camera* cam = Camera::main(world)) {
        bool all = true;
        for (const Object* o : alive) {
            const Vec3 p = o->transform().position();
            if (Vec3{p.x - player.x, 0, p.z - player.z}.length() > kNearby)
                continue;
            bool seen = true;
            for (float h : {0.0f, kHead})
                seen = seen && inField(cam->worldToScreenPoint(p + Vec3{0, h, 0}),
                                       cam->pixelWidth(), cam->pixelHeight());
            all = all && seen;
            if (!seen && traceFraming_) {
                // Where he stands from the player, and where his feet land on
                // the screen (0..1 across and up; outside the field is unseen).
                const Vec3 s = cam->worldToScreenPoint(p);
                std::fprintf(
                    stderr,
                    "framing: %.2f s: %s out of the field, %.1f across and %.1f ahead of the "
                    "player, at %.2f, %.2f\n",
                    now, o->name().c_str(), p.x - player.x, p.z - player.z,
                    s.x / static_cast<float>(cam->pixelWidth()),
                    s.y / static_cast<float>(cam->pixelHeight()));
            }
        }
        // The overview, and the blend from it at Play, show the whole map,
        // whose width on a portrait screen leaves bands beyond the far and
        // near walls: the figure is the follow view's.
        const auto brains = world.findObjectsOfType<CameraBrain>();
        const VirtualCamera* live = brains.empty() ? nullptr : brains.front()->activeCamera();
        const bool following =
            live && !brains.front()->isBlending() && live->object().getComponent<FollowFraming>();
        const float beyond = following ? beyondTheWalls(*cam, centre_, floorY_) : 0.0f;
        followFrames_ += following;
        beyondFrames_ += beyond > kBeyondCounted;
        if (traceFraming_ && beyond > kBeyondCounted)
            std::fprintf(stderr,
                         "framing: %.2f s: %.0f %% of the field beyond the walls, the player at "
                         "%.1f, %.1f\n",
                         now, beyond * 100, player.x - centre_.x, player.z - centre_.z);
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

double PlayMeasures::beyondShare() const {
    return followFrames_ ? static_cast<double>(beyondFrames_) / static_cast<double>(followFrames_)
                         : 0.0;
}

double PlayMeasures::framedShare() const {
    return frames_ ? static_cast<double>(framed_) / static_cast<double>(frames_) : 1.0;
}

}  // namespace sl::checker
