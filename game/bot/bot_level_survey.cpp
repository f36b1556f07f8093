// The built-in player's survey of a level as it starts: the walkable grid,
// the walls, doors, pads and pickups, and the enemies that watch.
#include "game/bot/built_in_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/bot/bot_tuning.h"
#include "game/bot/built_in_player_parts.h"
#include "game/bot/patrol_forecast.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_system.h"
#include "game/player/rotator_velocity.h"

namespace sl::game {

using namespace bot;

// --- The level ---

void BuiltInPlayer::prepareLevel(Object& root) {
    level_ = Ref<Object>(&root);
    PhysicsWorld& physics = PhysicsWorld::in(world_);
    physics.syncTransforms();

    Aabb floor;
    bool anyFloor = false;
    Aabb all;
    for (Collider* c : root.getComponentsInChildren<Collider>()) {
        Aabb b = c->bounds();
        all.min = sl::min(all.min, b.min);
        all.max = sl::max(all.max, b.max);
        if (c->layer() == kFloorLayer && !c->isTrigger) {
            floor.min = sl::min(floor.min, b.min);
            floor.max = sl::max(floor.max, b.max);
            anyFloor = true;
        }
    }
    Aabb area = anyFloor ? floor : all;
    if (area.min.x > area.max.x)
        area = Aabb::around({}, {12, 1, 12});
    const float top = anyFloor ? floor.max.y : 0.0f;
    grid_.size = 0.5f;
    // Cells are centred on the floor's corner and every half unit from it, so
    // one lies in the middle of a one-unit gap between walls (which cells
    // edged on the gap's middle would both close).
    grid_.originX = area.min.x - grid_.size * 0.5f;
    grid_.originZ = area.min.z - grid_.size * 0.5f;
    grid_.cols =
        std::max(1, static_cast<int>(std::ceil((area.max.x - area.min.x) / grid_.size)) + 1);
    grid_.rows =
        std::max(1, static_cast<int>(std::ceil((area.max.z - area.min.z) / grid_.size)) + 1);
    const int n = grid_.count();
    wall_.assign(n, 0);
    door_.assign(n, 0);
    danger_.assign(n, 0);
    hazard_.assign(n, 0);

    doorColliders_.clear();
    std::vector<DoorController*> doors = root.getComponentsInChildren<DoorController>(true);
    for (DoorController* d : doors)
        doorColliders_.push_back(d->collider);
    std::vector<Collider*> spinners;
    for (RotatorVelocity* r : root.getComponentsInChildren<RotatorVelocity>())
        for (Collider* c : r->object().getComponents<Collider>())
            spinners.push_back(c);

    std::vector<Collider*> hits;
    RaycastHit ground;
    for (int i = 0; i < n; ++i) {
        Vec3 c = grid_.centre(i, top);
        if (anyFloor && !physics.raycast(c + Vec3{0, 2, 0}, {0, -1, 0}, 4, layerBit(kFloorLayer),
                                         &ground, QueryTriggers::Ignore)) {
            wall_[i] = 1;  // a gap in the floor
            continue;
        }
        physics.overlapSphere(c + Vec3{0, 0.9f, 0}, kClearance, kBlockMask, hits,
                              QueryTriggers::Ignore);
        for (Collider* h : hits) {
            // A spinner's bar lies wherever it happened to be at this look:
            // its sweep is timed below instead.
            if (std::find(spinners.begin(), spinners.end(), h) != spinners.end())
                continue;
            auto door = std::find_if(doorColliders_.begin(), doorColliders_.end(),
                                     [&](const Ref<Collider>& d) { return d.get() == h; });
            if (door != doorColliders_.end())
                door_[i] = static_cast<int>(door - doorColliders_.begin()) + 1;
            else
                wall_[i] = 1;
        }
    }
    // Spinners knock the player about: their hub is a wall, their sweep a
    // ring crossed only between passes of the bar (timed by the search).
    spinners_.clear();
    for (Collider* s : spinners) {
        Aabb b = s->bounds();
        Vec3 mid = (b.min + b.max) * 0.5f;
        Spinner sp;
        sp.body = Ref<Transform>(&s->object().transform());
        sp.centre = s->object().transform().position();
        sp.radius = sweepRadius(*s) + 0.25f;
        for (int i = 0; i < n; ++i) {
            float d = distance(grid_.centre(i, mid.y), {sp.centre.x, mid.y, sp.centre.z});
            if (d < 1.0f)
                wall_[i] = 1;
            else if (d < sp.radius + kClearance + 0.3f)
                sp.cells.push_back(i);
        }
        spinners_.push_back(sp);
    }
    hazards_.clear();
    blinks_.clear();
    watch_.clear();
    futile_.clear();
    strikeSince_ = -1;
    for (Collider* c : root.getComponentsInChildren<Collider>(true)) {
        Object& o = c->object();
        Hazard h;
        h.collider = Ref<Collider>(c);
        h.laser = Ref<LaserController>(o.getComponent<LaserController>());
        h.spike = Ref<SpikeController>(o.getComponent<SpikeController>());
        if (!h.laser && !h.spike)
            continue;
        h.clock.start(h.armedNow(), world_.time().time);
        hazards_.push_back(h);
    }

    pads_.clear();
    // A pad or its exit may stand close to a wall: its cell is then the
    // nearest cell clear of walls.
    auto clearCell = [&](Vec3 p) {
        int best = -1;
        float bestD = kInf;
        const int at = grid_.at(p);
        if (at < 0 || !wall_[at])
            return at;
        for (int dr = -3; dr <= 3; ++dr)
            for (int dc = -3; dc <= 3; ++dc) {
                int c = grid_.col(at) + dc, r = grid_.row(at) + dr;
                if (!grid_.inside(c, r) || wall_[grid_.index(c, r)])
                    continue;
                float d = distance(grid_.centre(grid_.index(c, r), p.y), p);
                if (d < bestD) {
                    bestD = d;
                    best = grid_.index(c, r);
                }
            }
        return best;
    };
    for (TeleportSystem* pad : root.getComponentsInChildren<TeleportSystem>()) {
        int from = clearCell(pad->transform().position());
        // Every pad its interface can browse to, by next and by back.
        std::vector<TeleportSystem*> ring{pad};
        for (size_t k = 0; k < ring.size() && ring.size() < 32; ++k)
            for (TeleportSystem* t : {ring[k]->nextTeleport.get(), ring[k]->backTeleport.get()})
                if (t && std::find(ring.begin(), ring.end(), t) == ring.end())
                    ring.push_back(t);
        for (TeleportSystem* t : ring) {
            if (t == pad)
                continue;
            // Without an authored exit the player comes out on the pad itself.
            Transform* out = t->TeleportPos ? t->TeleportPos.get() : &t->transform();
            PadLink link;
            link.from = from;
            link.to = clearCell(out->position());
            link.pad = Ref<TeleportSystem>(pad);
            link.exit = Ref<TeleportSystem>(t);
            if (link.from >= 0 && link.to >= 0)
                pads_.push_back(link);
        }
    }
    teleportExit_ = {};
}

void BuiltInPlayer::gatherWatchers() {
    watchers_.clear();
    Object* root = level_.get();
    if (!root)
        return;
    for (EnnemiePatrol* e : root->getComponentsInChildren<EnnemiePatrol>()) {
        FieldOfView* view = e->view.get();
        if (!e->enabled() || !live(&e->object()) || !view)
            continue;
        // A cone switched off for good never sees. A blinking one is timed
        // like a hazard: once a whole off spell has been seen, it is blind
        // until a margin before the current one ends; before that it counts
        // as seeing while off.
        Object* field = e->Field.get();
        bool blinking = e->enemyDiffuclty == EnemyDiffuclty::Meduim;
        if (!view->enabled() && !(blinking || live(field)))
            continue;
        float seesFrom = 0;
        if (blinking) {
            const double now = world_.time().time;
            auto found = blinks_.find(e);
            if (found == blinks_.end())
                blinks_[e].start(view->enabled(), now);
            else
                found->second.see(view->enabled(), now);
            seesFrom = blindFor(blinks_[e], now);
        }
        Watcher w;
        w.seesFrom = seesFrom;
        w.enemy = Ref<EnnemiePatrol>(e);
        w.view = Ref<FieldOfView>(view);
        w.cone.drone = view->isDrone;
        w.cone.radius = view->viewRadius;
        w.cone.halfAngle = view->viewAngle * 0.5f;
        w.obstacles = view->obstacleMask;

        // Walk the enemy forward as its patrol does (PatrolForecast).
        PatrolForecast f;
        f.position = e->transform().position();
        f.eyeOffset = view->transform().position() - f.position;
        f.yaw = headingOf(view->transform().forward());
        f.speed = e->speed;
        if (const Pathe* route = e->pathe.get())
            for (const auto& p : route->Points)
                f.route.push_back(p ? p->position() : f.position);
        f.index = e->indexPoint;
        Transform* target = e->target.get();
        f.goal = target ? target->position() : f.position;
        f.walking = target && e->IsGameStart && !e->isStopping();
        // The patrol looks for its waypoint every 0.2 s: at the times its
        // target was seen to change, and every 0.2 s on.
        const bool known = watch_.count(e) != 0;
        Watch& seen = watch_[e];
        if (seen.target != target) {
            seen.target = target;
            seen.changed = world_.time().time;
            seen.sawChange = known;
        }
        f.sinceCheck = static_cast<float>(std::fmod(world_.time().time - seen.changed, 0.2));
        // A pausing patrol stands at its waypoint for a while, then heads for
        // the next one: from the end of the pause when its start was seen,
        // or from any moment when it was not (a take-over mid-pause).
        if (e->IsTask && !target && e->IsGameStart && !f.route.empty())
            f.resumeIn = seen.sawChange
                             ? std::max(0.0, seen.changed + kTaskPause - world_.time().time)
                             : 0.0;
        // A right-about turn may go either way round: each way counts.
        std::vector<PatrolForecast::Poses> walks = f.walks(kLookAhead, kLookStep);
        for (size_t k = 1; k < walks.size(); ++k) {
            Watcher other = w;
            other.poses = std::move(walks[k]);
            watchers_.push_back(std::move(other));
        }
        w.poses = std::move(walks.front());
        watchers_.push_back(std::move(w));
    }
}

}  // namespace sl::game
