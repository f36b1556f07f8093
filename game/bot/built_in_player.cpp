// The built-in player's reading of the scene and its choices; see the header.
#include "game/bot/built_in_player.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/bot/bot_cone.h"
#include "game/bot/bot_path_search.h"
#include "game/bot/cycle_clock.h"
#include "game/bot/patrol_forecast.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_system.h"
#include "game/player/movement_controller.h"
#include "game/player/player_events.h"
#include "game/player/player_movement.h"
#include "game/player/rotator_velocity.h"
#include "game/profile/singleton.h"
#include "game/skins/pickup.h"
#include "game/ui_effects/canvas_message_controller.h"

namespace sl::game {

namespace {

constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kFloorLayer = 11;
constexpr int kUiLayer = 5;
/// What stands in the player's way: everything solid but him, the enemies
/// (whose colliders are triggers anyway), the floor and the interface.
constexpr LayerMask kBlockMask =
    ~(layerBit(kPlayerLayer) | layerBit(kEnemyLayer) | layerBit(kFloorLayer) | layerBit(kUiLayer));

/// The player's capsule radius and a little more, so planned cells clear walls.
constexpr float kClearance = 0.45f;
/// Half the width across which a straight walk must find open cells: nearly
/// the capsule's radius.
constexpr float kBodyHalfWidth = 0.3f;
/// How near a hazard a cell's centre may lie and still be safe to stand on:
/// the clearance, and the half cell the player may stand off its centre (his
/// controller's skin reaches past the capsule).
constexpr float kHazardReach = kClearance + 0.25f;
/// Look-ahead of an enemy's walk and turns, in seconds, and its sampling.
constexpr float kLookAhead = 0.9f;
constexpr float kLookStep = 0.05f;
/// Cone margin: distance beyond the accepted reach, and as much sideways.
constexpr float kConeMargin = 0.8f;
/// A drone's margin out from the disc it sees on the floor: the player may
/// stand half a cell's diagonal off his cell's centre, and the drone moves
/// between the samples of its walk. No more, or the disc would swallow every
/// cell within strike reach of it.
constexpr float kDroneMargin = 0.5f;
/// Seconds of waiting for an opening before passing cones are braved.
constexpr double kPatience = 10.0;
/// Seconds striking from about one spot (within the distance below) without a
/// kill after which its attacks count as not getting through.
constexpr double kFutileStrike = 3.0;
constexpr float kFutileReach = 1.0f;
/// Seconds a pausing patrol stands at each waypoint (its WaitingTask).
constexpr double kTaskPause = 3.0;
/// Detection times at or below this leave no time for a sweep to pass.
constexpr float kQuickDetect = 0.15f;
/// Seconds before a blinking cone's off spell ends from which it counts as seeing.
constexpr double kBlinkMargin = 0.25;
/// Seconds of quiet ahead that let the player stay on a hazard's cell.
constexpr double kHazardLeave = 0.3;
constexpr float kInf = 1e30f;

float yawOf(Vec3 forward) {
    return std::atan2(forward.x, forward.z) * 57.2957795f;
}

float wrapDegrees(float a) {
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    return a;
}

/// The object path a tap names: names from the scene root joined by '/'.
std::string pathOf(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

/// How far a collider turning about its object's vertical axis reaches from
/// that axis, whatever its heading now: a box's farthest corner; for other
/// shapes the half diagonal of its bounds, which is never short.
float sweepRadius(const Collider& c) {
    const Transform& t = c.object().transform();
    const Vec3 pivot = t.position();
    auto across = [&](Vec3 p) { return std::hypot(p.x - pivot.x, p.z - pivot.z); };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const Vec3 h{std::fabs(box->size.x) * 0.5f, std::fabs(box->size.y) * 0.5f,
                     std::fabs(box->size.z) * 0.5f};
        float r = 0;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                r = std::max(r, across(t.transformPoint(c.center + Vec3{sx * h.x, 0, sz * h.z})));
        return r;
    }
    const Aabb b = c.bounds();
    return std::max(across(b.min), across(b.max));
}

bool live(const Object* o) {
    return o && o->activeInHierarchy() && !o->destroyQueued();
}

}  // namespace

float BuiltInPlayer::blindFor(const CycleClock& blink, double now) {
    // The cone searches within a few hundredths of a second of switching on
    // and the countdown is short: the player must be out of it by then.
    const double until = blink.untilOn(now);
    return until <= 0 ? 0.0f : static_cast<float>(std::max(0.0, until - kBlinkMargin));
}

struct BuiltInPlayer::Watcher {
    Ref<EnnemiePatrol> enemy;
    Ref<FieldOfView> view;
    BotCone cone;
    LayerMask obstacles = 0;
    /// Seconds from now before which it cannot see (a blinking cone switched off).
    float seesFrom = 0;
    /// Predicted eye positions and headings over the look-ahead.
    std::vector<std::pair<Vec3, float>> poses;
};

struct BuiltInPlayer::Hazard {
    Ref<Collider> collider;
    Ref<LaserController> laser;
    Ref<SpikeController> spike;
    CycleClock clock;  // on: armed
    bool armedNow() const {
        if (laser)
            return laser->CanDie;
        return spike && spike->EnableCollider;
    }
};

BuiltInPlayer::BuiltInPlayer(World& world, std::uint32_t seed) : world_(world), random_(seed) {}

BuiltInPlayer::~BuiltInPlayer() = default;

void BuiltInPlayer::steer(BotInputs& inputs, Vec2 axes) {
    // Only changes are sent, so a recording holds one line per change.
    if (lastStick_ && lastStick_->x == axes.x && lastStick_->y == axes.y)
        return;
    lastStick_ = axes;
    inputs.stick(axes);
}

void BuiltInPlayer::release(BotInputs& inputs) {
    lastStick_.reset();
    inputs.stick({0, 0});
}

void BuiltInPlayer::act(BotInputs& inputs) {
    const std::string before = activity_;
    if (!actOnScreens(inputs))
        playLevel(inputs);
    // Each change of what it does goes to the debug log, for a tester to follow.
    if (activity_ != before)
        logLine("bot: " + activity_);
}

// --- Screens ---

bool BuiltInPlayer::actOnScreens(BotInputs& inputs) {
    const double now = world_.time().unscaledTime;
    auto onScreen = [&](const char* name) {
        if (screen_ != name) {
            screen_ = name;
            screenSince_ = now;
        }
        return now - screenSince_ >= kScreenPause;
    };
    const Singleton* profile = Singleton::_instance.get();
    GameControl* control = world_.findObjectOfType<GameControl>();
    if (control && profile && GameControl::levelWon(control)) {
        activity_ = "won";
        steer(inputs, {0, 0});
        // The win panel's next-level button, once the panel has counted the
        // win's coins in, as a player watching it would.
        const bool counted = control->coinsCountedIn() || now - screenSince_ > kWinWait;
        if (onScreen("win") && counted)
            inputs.tap("GameControl.ContiniueWithoutBonuseReward", "next");
        return true;
    }
    if (control && control->lost()) {
        activity_ = "lost";
        steer(inputs, {0, 0});
        if (onScreen("loss"))
            inputs.tap("GameControl.RestartScene");
        return true;
    }
    for (CanvasMessageController* m : world_.findObjectsOfType<CanvasMessageController>()) {
        if (Object* panel = m->MessagePanel.get(); live(panel)) {
            activity_ = "message";
            if (onScreen("message"))
                inputs.tap(pathOf(*panel));
            return true;
        }
    }
    // At level 0 the level opens on the offer to try an item; a person who
    // wants no video takes the panel's way on.
    if (Object* skip = world_.find("GameControl/Canvas/ItemTry/Skip", true); live(skip)) {
        activity_ = "item try";
        if (onScreen("item try"))
            inputs.tap(pathOf(*skip));
        return true;
    }
    screen_.clear();
    if (world_.activeScene() == 0) {
        activity_ = "terms";
        inputs.tap("levelManagment.AcceptTerms");
        return true;
    }
    if (control && !control->IsGameStarted) {
        activity_ = "start";
        inputs.tap("MainMenu.SatrtGame");
        return true;
    }
    return false;
}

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
        f.yaw = yawOf(view->transform().forward());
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

void BuiltInPlayer::markDanger(float feetY) {
    std::fill(danger_.begin(), danger_.end(), 0);
    dangerAt_.assign(danger_.size(), kInf);
    touched_.assign(danger_.size(), 0);
    PhysicsWorld& physics = PhysicsWorld::in(world_);
    for (const Watcher& w : watchers_) {
        // A cone blind for the whole look-ahead marks nothing.
        if (w.poses.empty() || w.seesFrom > kLookAhead)
            continue;
        // A cone that passes over a cell is harmless unless it stays on it
        // for most of its enemy's detection time: count the longest run.
        const EnnemiePatrol* e = w.enemy.get();
        const float detect = e ? e->timeTodetect : 0.3f;
        const int deadly = std::max(1, static_cast<int>(std::ceil(detect * 0.7f / kLookStep)));
        const Vec3 eye0 = w.poses.front().first;
        const float margin = w.cone.drone ? kDroneMargin : kConeMargin;
        float reach = w.cone.radius + margin + kLookAhead * 2.5f;
        int c0 = std::max(0, static_cast<int>((eye0.x - reach - grid_.originX) / grid_.size));
        int c1 = std::min(grid_.cols - 1,
                          static_cast<int>((eye0.x + reach - grid_.originX) / grid_.size));
        int r0 = std::max(0, static_cast<int>((eye0.z - reach - grid_.originZ) / grid_.size));
        int r1 = std::min(grid_.rows - 1,
                          static_cast<int>((eye0.z + reach - grid_.originZ) / grid_.size));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                int i = grid_.index(c, r);
                if (danger_[i] == 2 || wall_[i])
                    continue;
                // The scan tests the player's feet, wherever the eye is.
                const Vec3 p = grid_.centre(i, feetY);
                int run = 0;
                float firstDeadly = kInf;
                bool now = false, anySeen = false;
                for (size_t k = 0; k < w.poses.size(); ++k) {
                    bool seen = static_cast<float>(k) * kLookStep >= w.seesFrom - 1e-4f &&
                                w.cone.covers(w.poses[k].first, w.poses[k].second, p, margin);
                    anySeen = anySeen || seen;
                    run = seen ? run + 1 : 0;
                    if (run >= deadly && firstDeadly >= kInf)
                        firstDeadly = static_cast<float>(k + 1 - run) * kLookStep;
                    now = now || (k == 0 && seen);
                }
                if (!now && firstDeadly >= kInf && run == 0 && !anySeen)
                    continue;
                // Walls hide the player; the cone casts at his feet.
                Vec3 to = p - eye0;
                float d = to.length();
                if (d > 1e-3f &&
                    physics.raycast(eye0, to, d, w.obstacles, nullptr, QueryTriggers::Ignore))
                    continue;
                // A cell a cone sweeps is no place to stand and strike, above
                // all where the countdown is too short for the sweep to pass.
                touched_[i] |= detect <= kQuickDetect ? 3 : 1;
                if (!now && firstDeadly >= kInf)
                    continue;
                danger_[i] = std::max<std::uint8_t>(danger_[i], now ? 2 : 1);
                dangerAt_[i] = std::min(dangerAt_[i], now ? 0.0f : firstDeadly);
            }
        }
    }
}

void BuiltInPlayer::updateHazards() {
    std::fill(hazard_.begin(), hazard_.end(), 0);
    hazardsAt_.assign(hazard_.size(), {});
    spinAt_.assign(hazard_.size(), -1);
    for (Spinner& sp : spinners_) {
        Transform* t = sp.body.get();
        if (!t)
            continue;
        const double now = world_.time().time;
        const float yaw = yawOf(t->right());
        if (sp.seenAt >= 0 && now > sp.seenAt)
            sp.rate = wrapDegrees(yaw - sp.yaw) / static_cast<float>(now - sp.seenAt);
        sp.yaw = yaw;
        sp.seenAt = now;
        const int k = static_cast<int>(&sp - spinners_.data());
        for (int i : sp.cells) {
            const bool known = sp.rate != 0;
            hazard_[i] = known && spinnerClear(sp, i, 0, kHazardLeave) ? 1 : 2;
            spinAt_[i] = k;
        }
    }
    const double now = world_.time().time;
    for (Hazard& h : hazards_) {
        Collider* c = h.collider.get();
        if (!c || !c->isLive())
            continue;
        h.clock.see(h.armedNow(), now);
        const CycleClock& k = h.clock;
        bool closed = k.on();
        if (k.cycleKnown()) {
            // A known cycle: each cell is timed by the search, and a cell is
            // closed here only when it arms before the player could be off it.
            closed = !k.offBetween(now, 0, kHazardLeave);
        } else if (!k.on() && k.everOn()) {
            // Cross only early in a quiet time: its length is that of the last
            // one seen, or, before one has been seen whole, a short moment.
            double left = (k.offFor() > 0 ? k.offFor() : 0.6) - (now - k.since());
            closed = left < 0.5;
        }
        Aabb b = c->bounds();
        for (int r = 0; r < grid_.rows; ++r) {
            for (int col = 0; col < grid_.cols; ++col) {
                int i = grid_.index(col, r);
                Vec3 p = grid_.centre(i);
                if (p.x < b.min.x - kHazardReach || p.x > b.max.x + kHazardReach ||
                    p.z < b.min.z - kHazardReach || p.z > b.max.z + kHazardReach)
                    continue;
                // A hazard underfoot is always to be left; a quiet one may be crossed.
                hazard_[i] = closed ? 2 : std::max<std::uint8_t>(hazard_[i], 1);
                if (k.cycleKnown())
                    hazardsAt_[i].push_back(static_cast<int>(&h - hazards_.data()));
            }
        }
    }
}

bool BuiltInPlayer::spinnerClear(const Spinner& sp, int cell, double from, double to) const {
    Vec3 p = grid_.centre(cell) - sp.centre;
    p.y = 0;
    const float d = p.length();
    // Half the bar's width, the player's and a margin, as an angle at this distance.
    const float half = std::atan((0.25f + kClearance + 0.25f) / std::max(d, 0.1f)) * 57.2957795f;
    const float at = yawOf(p);
    for (double t = std::max(0.0, from); t <= to + 1e-6; t += 0.02) {
        float bar = sp.yaw + sp.rate * static_cast<float>(t);
        float off = std::fabs(wrapDegrees(at - bar));
        off = std::min(off, 180 - off);  // the bar has two arms
        if (off < half)
            return false;
    }
    return true;
}

std::optional<BuiltInPlayer::CellView> BuiltInPlayer::cellAt(Vec3 p) const {
    const int i = level_.get() ? grid_.at(p) : -1;
    if (i < 0 || i >= static_cast<int>(danger_.size()) || i >= static_cast<int>(touched_.size()))
        return std::nullopt;
    return CellView{grid_.centre(i), cellOpen(i), danger_[i], touched_[i] != 0, wall_[i] != 0};
}

bool BuiltInPlayer::cellOpen(int cell) const {
    if (cell < 0 || wall_[cell] || hazard_[cell] == 2)
        return false;
    if (int d = door_[cell]) {
        // A door of the level is open to the player once its card is in.
        DoorController* door = nullptr;
        if (Collider* c = doorColliders_[d - 1].get())
            door = c->object().getComponentInParent<DoorController>();
        return door && door->HasAcard;
    }
    return true;
}

void BuiltInPlayer::search(int start, bool throughDanger) {
    const int n = grid_.count();
    cells_.reset(n);
    for (int i = 0; i < n; ++i) {
        cells_.open[i] = cellOpen(i);
        cells_.timed[i] = hazard_[i] == 1;
    }
    cells_.danger = danger_;
    cells_.dangerAt = dangerAt_;
    for (const PadLink& l : pads_)
        cells_.links.push_back({l.from, l.to});
    if (!cells_.clearBetween) {
        cells_.clearBetween = [this](int cell, double from, double to) {
            // A hazard with a known cycle stays quiet, a spinner's bar away.
            const double now = world_.time().time;
            for (int h : hazardsAt_[cell])
                if (!hazards_[h].clock.offBetween(now, from, to))
                    return false;
            return spinAt_[cell] < 0 || spinnerClear(spinners_[spinAt_[cell]], cell, from, to);
        };
    }
    BotPathSearch::Rules rules;
    rules.throughDanger = throughDanger;
    rules.bold = bold_;
    rules.secondsPerCell = secondsPerCell_;
    path_.run(grid_, cells_, start, rules);
}

std::vector<Vec3> BuiltInPlayer::targets() const {
    std::vector<Vec3> out;
    Object* root = level_.get();
    if (!root)
        return out;
    for (EnnemiePatrol* e : root->getComponentsInChildren<EnnemiePatrol>())
        if (e->enabled() && live(&e->object()))
            out.push_back(e->transform().position());
    for (EnnemeieBonuse* e : root->getComponentsInChildren<EnnemeieBonuse>())
        if (e->enabled() && live(&e->object()))
            out.push_back(e->transform().position());
    return out;
}

int BuiltInPlayer::pickupGoal() const {
    Object* root = level_.get();
    if (!root)
        return -1;
    int goal = -1;
    for (Pickup* p : root->getComponentsInChildren<Pickup>()) {
        if (p->thisskin.type != SkinType::wap || !live(&p->object()))
            continue;
        // Its trigger reaches past the player's capsule: a cell whose centre
        // is within half a unit of it touches it.
        const Vec3 at = p->transform().position();
        for (int i = 0; i < grid_.count(); ++i) {
            if (!path_.reached(i) || danger_[i] || touched_[i] || hazard_[i] ||
                distance(grid_.centre(i, at.y), at) > 0.5f)
                continue;
            if (goal < 0 || path_.cost[i] < path_.cost[goal])
                goal = i;
        }
    }
    return goal;
}

bool BuiltInPlayer::lineOpen(Vec3 a, Vec3 b) const {
    Vec3 d = b - a;
    d.y = 0;
    float len = d.length();
    int steps = std::max(1, static_cast<int>(len / 0.2f));
    // The player is as wide as his capsule: a line along which only its
    // middle is clear would catch him on a wall's corner.
    const Vec3 side = len > 1e-4f ? Vec3{-d.z, 0, d.x} * (kBodyHalfWidth / len) : Vec3{};
    for (int s = 0; s <= steps; ++s) {
        Vec3 p = a + d * (static_cast<float>(s) / static_cast<float>(steps));
        for (Vec3 q : {p, p + side, p - side}) {
            int cell = grid_.at(q);
            if (!cellOpen(cell) || danger_[cell] == 2 || hazard_[cell])
                return false;
        }
    }
    return true;
}

void BuiltInPlayer::walkTo(BotInputs& inputs, int goal, Vec3 player) {
    // The way back from the goal, then its first part that a straight line covers.
    std::vector<int> way = path_.wayTo(goal);
    if (way.empty()) {
        steer(inputs, {0, 0});
        return;
    }
    if (way.size() >= 2 && path_.via[way[1]] >= 0) {
        // The next step goes through a pad: stand on it and press teleport.
        const PadLink& link = pads_[path_.via[way[1]]];
        MovementController* mc = world_.findObjectOfType<MovementController>();
        Object* button = mc ? mc->TeleportButton.get() : nullptr;
        if (live(button)) {
            steer(inputs, {0, 0});
            if (inputs.tap("MovementController.EnterToTeleport")) {
                teleportExit_ = link.exit;
                activity_ = "teleporting";
            }
            return;
        }
        if (TeleportSystem* pad = link.pad.get()) {
            Vec3 d = pad->transform().position() - player;
            d.y = 0;
            Vec3 n = d.normalized();
            steer(inputs, {n.x, n.z});
            return;
        }
    }
    Vec3 aim = grid_.centre(way.back(), player.y);
    const size_t kLook = 14;
    for (size_t k = std::min(way.size() - 1, kLook); k >= 1; --k) {
        bool viaPad = false;
        for (size_t j = 1; j <= k; ++j)
            viaPad = viaPad || path_.via[way[j]] >= 0;
        if (viaPad)
            continue;
        Vec3 c = grid_.centre(way[k], player.y);
        if (k == 1 || lineOpen(player, c)) {
            aim = c;
            break;
        }
    }
    Vec3 d = aim - player;
    d.y = 0;
    if (d.length() < 0.05f) {
        steer(inputs, {0, 0});
        return;
    }
    Vec3 n = d.normalized();
    steer(inputs, {n.x, n.z});
}

bool BuiltInPlayer::teleportStep(BotInputs& inputs) {
    Object* root = level_.get();
    if (!root)
        return false;
    for (TeleportSystem* pad : root->getComponentsInChildren<TeleportSystem>()) {
        if (!live(pad->TeleportCanvas.get()))
            continue;
        activity_ = "teleporting";
        TeleportSystem* exit = teleportExit_.get();
        if (!exit || exit == pad) {
            if (inputs.tap("TeleportSystem.PlayerLeft"))
                teleportExit_ = {};
        } else {
            // Browse the way that reaches the wanted pad in fewer steps.
            auto steps = [&](bool next) {
                TeleportSystem* t = pad;
                for (int k = 1; k < 32; ++k) {
                    t = next ? t->nextTeleport.get() : t->backTeleport.get();
                    if (!t || t == pad)
                        return 1000;
                    if (t == exit)
                        return k;
                }
                return 1000;
            };
            bool next = steps(true) <= steps(false);
            inputs.tap(next ? "TeleportSystem.NextTeleport" : "TeleportSystem.BackTeleport");
        }
        return true;
    }
    return false;
}

void BuiltInPlayer::playLevel(BotInputs& inputs) {
    LevelManager* manager = LevelManager::_instance.get();
    Object* root = manager ? manager->Level.get() : nullptr;
    Object* player = manager ? manager->Player.get() : nullptr;
    if (!live(root)) {
        activity_ = "waiting";
        return;
    }
    if (level_.get() != root)
        prepareLevel(*root);
    if (teleportStep(inputs))
        return;
    if (!live(player)) {
        activity_ = "waiting";
        return;
    }
    PlayerEvents* events = player->getComponent<PlayerEvents>();
    PlayerMovement* movement = player->getComponent<PlayerMovement>();

    Vec3 me = player->transform().position();
    gatherWatchers();
    markDanger(me.y);
    updateHazards();

    int start = grid_.at(me);
    if (start < 0) {
        activity_ = "off the map";
        steer(inputs, {0, 0});
        return;
    }
    // With auto-focus off the kill button strikes the enemy in reach.
    if (events && !events->AutoFocuse && events->target && !events->attackRunning()) {
        if (Transform* t = events->target.get(); t && t->object().activeInHierarchy() &&
                                                 distance(t->position(), me) <= events->RangeWeopen)
            inputs.tap("MovementController.OnClickKillEvent");
    }
    if (movement && !movement->enabled()) {
        activity_ = "striking";
        return;  // an attack holds walking off
    }

    const float speed = movement && movement->playerSpeed > 0.1f ? movement->playerSpeed : 8.0f;
    secondsPerCell_ = grid_.size / speed;
    // Pushed into a wall's cell (past an emitter, say): plan from the
    // nearest open cell, which the walk then heads for.
    if (!cellOpen(start)) {
        int best = -1;
        float bestD = kInf;
        for (int dr = -3; dr <= 3; ++dr)
            for (int dc = -3; dc <= 3; ++dc) {
                int c = grid_.col(start) + dc, r = grid_.row(start) + dr;
                if (!grid_.inside(c, r) || !cellOpen(grid_.index(c, r)))
                    continue;
                float d = distance(grid_.centre(grid_.index(c, r), me.y), me);
                if (d < bestD) {
                    bestD = d;
                    best = grid_.index(c, r);
                }
            }
        if (best >= 0)
            start = best;
    }
    // A timed hazard's or spinner's cell that stays clear a while yet is crossed on.
    const bool exposed = danger_[start] == 2 || hazard_[start] == 2 ||
                         (hazard_[start] == 1 && hazardsAt_[start].empty() && spinAt_[start] < 0);
    search(start, exposed);
    if (exposed) {
        // Out of sight first: the nearest safe cell.
        int best = -1;
        for (int i = 0; i < grid_.count(); ++i)
            if (path_.reached(i) && !danger_[i] && !hazard_[i] &&
                (best < 0 || path_.cost[i] < path_.cost[best]))
                best = i;
        if (best >= 0) {
            activity_ = "hiding";
            walkTo(inputs, best, me);
            return;
        }
    }

    // A weapon lying on the level is taken on the way, where the way to it
    // is safe: the player then fights with it.
    if (int pick = pickupGoal(); pick >= 0) {
        activity_ = "taking a pickup";
        walkTo(inputs, pick, me);
        return;
    }

    float reach = events ? events->RangeWeopen : 3.0f;
    bool sight = reach > 4;
    float strike = std::max(1.0f, reach - 0.8f);
    // Cells no cone even sweeps first; failing those, cells a slow cone only
    // passes over.
    int goal = -1;
    for (int strict = 1; strict >= 0 && goal < 0; --strict) {
        for (Vec3 t : targets()) {
            for (int i = 0; i < grid_.count(); ++i) {
                if (!path_.reached(i) || danger_[i] || (touched_[i] & (strict ? 3 : 2)) ||
                    hazard_[i])
                    continue;
                Vec3 c = grid_.centre(i, t.y);
                if (distance(c, t) > strike || futile_.count(i))
                    continue;
                if (sight && PhysicsWorld::in(world_).raycast(c + Vec3{0, 0.5f, 0}, t - c,
                                                              distance(c, t), events->obstacleMask,
                                                              nullptr, QueryTriggers::Ignore))
                    continue;
                if (goal < 0 || path_.cost[i] < path_.cost[goal])
                    goal = i;
            }
        }
    }
    if (static_cast<int>(targets().size()) != lastTargets_) {
        lastTargets_ = static_cast<int>(targets().size());
        waitingSince_ = -1;
        bold_ = false;
        futile_.clear();
        strikeSince_ = -1;
    }
    // Striking from about one spot that long with no kill: its attacks do
    // not get through (a throw from beside a wall's corner or a door's frame
    // breaks on it), so the cells round it are no goal until the next kill.
    const double now = world_.time().time;
    if (strikeSince_ >= 0 && (goal < 0 || distance(me, strikeAt_) > kFutileReach))
        strikeSince_ = -1;  // gone elsewhere
    if (goal >= 0 && goal == start && strikeSince_ < 0) {
        strikeSince_ = now;
        strikeAt_ = me;
    } else if (strikeSince_ >= 0 && now - strikeSince_ > kFutileStrike) {
        for (int i = 0; i < grid_.count(); ++i)
            if (distance(grid_.centre(i, me.y), strikeAt_) <= kFutileReach)
                futile_.insert(i);
        strikeSince_ = -1;
        goal = -1;
    }
    if (goal >= 0) {
        activity_ = "stalking";
        walkTo(inputs, goal, me);
        return;
    }
    // Nothing in reach is safe now: wait, out of sight, as near as that
    // allows to the nearest enemy, a cell clear of the danger's edge.
    auto targetsNow = targets();
    if (targetsNow.empty()) {
        activity_ = "done";
        steer(inputs, {0, 0});
        return;
    }
    int wait = -1;
    float waitScore = kInf;
    for (int i = 0; i < grid_.count(); ++i) {
        if (!path_.reached(i) || danger_[i] || hazard_[i])
            continue;
        bool edge = false;
        int c = grid_.col(i), r = grid_.row(i);
        for (int dr = -2; dr <= 2 && !edge; ++dr)
            for (int dc = -2; dc <= 2 && !edge; ++dc)
                if (grid_.inside(c + dc, r + dr) &&
                    (danger_[grid_.index(c + dc, r + dr)] || touched_[grid_.index(c + dc, r + dr)]))
                    edge = true;
        if (edge)
            continue;
        float near = kInf;
        Vec3 p = grid_.centre(i, me.y);
        for (Vec3 t : targetsNow)
            near = std::min(near, distance(p, {t.x, me.y, t.z}));
        float score = near + 0.05f * path_.cost[i] + random_.value() * 0.01f;
        if (score < waitScore) {
            waitScore = score;
            wait = i;
        }
    }
    activity_ = "waiting for an opening";
    // A wait that goes on and on: the timing of passing cones is taken less
    // strictly until the next kill, or the level would never end.
    if (waitingSince_ < 0)
        waitingSince_ = world_.time().time;
    bold_ = targetsNow.size() == 1 && world_.time().time - waitingSince_ > kPatience;
    if (wait >= 0 && wait != start)
        walkTo(inputs, wait, me);
    else
        steer(inputs, {0, 0});
}

}  // namespace sl::game
