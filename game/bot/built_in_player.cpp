// The built-in player's act loop: the screens it taps through, then in a
// level the goal it walks to and the strikes it makes; see the header.
#include "game/bot/built_in_player.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/bot/bot_cone.h"
#include "game/bot/bot_path_search.h"
#include "game/bot/bot_tuning.h"
#include "game/bot/built_in_player_parts.h"
#include "game/bot/cycle_clock.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_system.h"
#include "game/player/loss_reveal.h"
#include "game/player/movement_controller.h"
#include "game/player/player_events.h"
#include "game/player/player_movement.h"
#include "game/profile/singleton.h"
#include "game/skins/pickup.h"
#include "game/ui_effects/canvas_message_controller.h"

namespace sl::game {

using namespace bot;

float BuiltInPlayer::blindFor(const CycleClock& blink, double now) {
    // The cone searches within a few hundredths of a second of switching on
    // and the countdown is short: the player must be out of it by then.
    const double until = blink.untilOn(now);
    return until <= 0 ? 0.0f : static_cast<float>(std::max(0.0, until - kBlinkMargin));
}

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
        // Retry as soon as the loss panel answers: its reveal says when. A
        // panel that comes in without one answers at once; it gets the pause
        // of the other screens.
        const bool paused = onScreen("loss");
        const Object* panel = control->LoosePanel.get();
        const LossReveal* reveal = panel ? panel->getComponent<LossReveal>() : nullptr;
        if (reveal && reveal->isLive() ? reveal->shown() : paused)
            inputs.tap("GameControl.RestartScene");
        return true;
    }
    for (CanvasMessageController* m : world_.findObjectsOfType<CanvasMessageController>()) {
        if (Object* panel = m->MessagePanel.get(); live(panel)) {
            activity_ = "message";
            if (onScreen("message"))
                inputs.tap(panel->path());
            return true;
        }
    }
    // At level 0 the level opens on the offer to try an item; a person who
    // wants no video takes the panel's way on.
    if (Object* skip = world_.find("GameControl/Canvas/ItemTry/Skip", true); live(skip)) {
        activity_ = "item try";
        if (onScreen("item try"))
            inputs.tap(skip->path());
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
