// The built-in player's hazard map, refreshed each frame: cells the cones,
// drones, lasers, spikes and spinners reach now or soon.
#include "game/bot/built_in_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/bot/bot_tuning.h"
#include "game/bot/built_in_player_parts.h"
#include "game/bot/cycle_clock.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/level_objects/door_controller.h"

namespace sl::game {

using namespace bot;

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
        const float yaw = headingOf(t->right());
        if (sp.seenAt >= 0 && now > sp.seenAt)
            sp.rate = deltaAngle(sp.yaw, yaw) / static_cast<float>(now - sp.seenAt);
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
    const float half = std::atan((0.25f + kClearance + 0.25f) / std::max(d, 0.1f)) * kRad2Deg;
    const float at = headingOf(p);
    for (double t = std::max(0.0, from); t <= to + 1e-6; t += 0.02) {
        float bar = sp.yaw + sp.rate * static_cast<float>(t);
        float off = std::fabs(deltaAngle(bar, at));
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

}  // namespace sl::game
