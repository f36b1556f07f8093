// The level checker's runs; see play.h.
#include "tools/level_checker/play.h"

#include "tools/level_checker/measure.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "app/options.h"
#include "app/runtime.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/catalogue/skins.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/player/player_events.h"
#include "game/player/shoot_bale.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_rules.h"
#include "game/skins/skin_selected.h"

namespace sl::checker {

using namespace sl::game;

namespace {

/// Game time past which a level counts as not playable.
constexpr double kMaxGameSeconds = 180;
/// A victim a projectile homed on this recently (seconds) fell to the projectile ...
constexpr double kProjectileMemory = 1.0;
/// ... as did one that came this near it (units).
constexpr float kProjectileNear = 1.5f;

std::unique_ptr<app::Runtime> start(const Config& c, const std::string& data, std::string& error) {
    app::Options o;
    o.headless = true;
    o.dataDir = data;
    o.seed = c.seed;
    o.dt = c.dt;
    o.assetsDir = c.assets;
    o.adsSpec = "rewarded=ready,interstitial=ready,outcome=reward,duration=0";
    return app::Runtime::create(o, error);
}

/// Whether the save read back by this run has `name` in use.
bool wearing(const std::string& name) {
    const Singleton* profile = Singleton::_instance.get();
    const Skins* catalogue = profile ? profile->skins.get() : nullptr;
    if (!catalogue)
        return false;
    for (const Skin& s : catalogue->allSkins)
        if (s.name == name)
            return s.state == SkinState::useIt;
    return false;
}

/// The first run of a returning player: moves the profile to `run.level`
/// and puts `run.wear` on as a bought item, then saves as the game does.
/// Empty on success, else why not.
std::string prepareProfile(const Config& c, const std::string& data, const Run& run) {
    std::string error;
    auto rt = start(c, data, error);
    if (!rt)
        return "does not start: " + error;
    rt->frame();
    Singleton* profile = Singleton::_instance.get();
    if (!profile)
        return "no profile";
    profile->level = run.level;
    if (!run.wear.empty()) {
        Skins* catalogue = profile->skins.get();
        if (!catalogue)
            return "no catalogue";
        Skin* item = nullptr;
        for (Skin& s : catalogue->allSkins)
            if (s.name == run.wear)
                item = &s;
        if (!item)
            return "no item " + run.wear + " in the catalogue";
        // Bought (or all its videos watched), then worn as the shop's use does.
        item->toWatch = false;
        item->nbWatch = 0;
        item->state = SkinState::buyIt;
        skinrules::putOn(*catalogue, *item);
    }
    profile->save();
    return "";
}

/// The weapon item the level's player holds now.
std::string weaponHeld(World& world) {
    for (SkinSelected* s : world.findObjectsOfType<SkinSelected>()) {
        if (!s->Isplaying)
            continue;
        // A weapon worn for this level only (a pickup) is the one in hand.
        const Skin* held = s->startSkin() && s->startSkin()->type == SkinType::wap ? s->startSkin()
                                                                                   : s->WeopenSkin;
        if (held)
            return held->name.empty() ? "Knife1" : held->name;
    }
    return "none";
}

/// The enemies of the level that can still be killed.
std::set<const Object*> liveEnemies(Object* root) {
    std::set<const Object*> out;
    if (!root)
        return out;
    for (EnnemiePatrol* e : root->getComponentsInChildren<EnnemiePatrol>())
        if (e->object().activeInHierarchy())
            out.insert(&e->object());
    for (EnnemeieBonuse* e : root->getComponentsInChildren<EnnemeieBonuse>())
        if (e->object().activeInHierarchy())
            out.insert(&e->object());
    return out;
}

bool anyEnemySees(World& world) {
    for (EnnemiePatrol* e : world.findObjectsOfType<EnnemiePatrol>())
        if (e->_DetectPlayer)
            return true;
    return false;
}

void trace(World& world, LevelManager& manager, const LogCapture& log, const Outcome& out) {
    std::string doing = "?";
    for (const auto& line : log.lines())
        if (line.rfind("bot: ", 0) == 0)
            doing = line.substr(5);
    if (Object* p = manager.Player.get()) {
        Vec3 q = p->transform().position();
        std::cerr << out.gameSeconds << " s: player " << q.x << "," << q.z << " kills " << out.kills
                  << " " << doing;
        if (PlayerEvents* ev = p->getComponent<PlayerEvents>())
            std::cerr << " target " << (ev->target ? ev->target->object().name() : "-")
                      << (ev->attackRunning() ? " attacking" : "");
        if (PlayerEvents* ev = p->getComponent<PlayerEvents>(); ev && ev->anim)
            std::cerr << " in " << ev->anim->currentState() << " " << ev->anim->stateTime()
                      << (ev->anim->enabled() ? "" : " off") << " scale " << world.timeScale();
        for (ShootBale* b : world.findObjectsOfType<ShootBale>()) {
            Vec3 bp = b->transform().position();
            std::cerr << " projectile " << bp.x << "," << bp.y << "," << bp.z << " homing "
                      << (b->homingTarget() ? b->homingTarget()->object().name() : "-");
        }
        std::cerr << "\n";
    }
    for (EnnemiePatrol* e : world.findObjectsOfType<EnnemiePatrol>()) {
        Vec3 q = e->transform().position();
        FieldOfView* v = e->view.get();
        std::cerr << "  " << e->object().name() << " " << q.x << "," << q.z << " yaw "
                  << e->transform().eulerAngles().y << " cone "
                  << (v && v->enabled() ? "on" : "off") << " seeing " << (e->_DetectPlayer ? 1 : 0)
                  << "\n";
    }
}

}  // namespace

FreshFolder::FreshFolder() {
    char name[] = "/tmp/sightline-levels-XXXXXX";
    if (char* made = mkdtemp(name))
        path = made;
}

FreshFolder::~FreshFolder() {
    std::error_code e;
    if (!path.empty())
        std::filesystem::remove_all(path, e);
}

Outcome play(const Config& c, const Run& run) {
    // The game's debug log is not the checker's output.
    LogCapture quiet;
    Outcome out;
    FreshFolder data;
    if (std::string e = prepareProfile(c, data.path, run); !e.empty()) {
        out.result = e;
        return out;
    }
    std::string error;
    auto rt = start(c, data.path, error);
    if (!rt) {
        out.result = "does not start again: " + error;
        return out;
    }
    World& world = rt->world();
    rt->frame();
    if (!run.wear.empty() && !wearing(run.wear)) {
        out.result = "the save does not keep " + run.wear + " in use";
        return out;
    }
    bool botOn = true;
    rt->hooks().bot(true);
    // What the built-in player was doing last, for whoever mends it.
    auto trail = [&]() -> std::string {
        std::vector<std::string> doing;
        for (const auto& line : quiet.lines())
            if (line.rfind("bot: ", 0) == 0)
                doing.push_back(line.substr(5));
        size_t from = doing.size() > 4 ? doing.size() - 4 : 0;
        std::string t;
        for (size_t i = from; i < doing.size(); ++i)
            t += (t.empty() ? "" : " > ") + doing[i];
        return t.empty() ? "" : " (" + t + ")";
    };
    const bool tracing = std::getenv("SL_LEVELS_TRACE") != nullptr;
    double started = -1;
    std::set<const Object*> alive;
    std::map<const Object*, double> aimedAt;  // when a projectile last homed on each enemy
    PlayMeasures measures;
    const long maxFrames = static_cast<long>((kMaxGameSeconds + 30) / c.dt);
    for (long f = 0; f < maxFrames; ++f) {
        rt->frame();
        if (rt->failed()) {
            out.result = "scene failed: " + world.sceneError();
            return out;
        }
        LevelManager* manager = LevelManager::_instance.get();
        GameControl* control = world.findObjectOfType<GameControl>();
        if (!manager || !manager->hasLevel() || manager->thislevel.LevelIndex != run.level ||
            !control)
            continue;
        out.total = manager->thislevel.NbEnnemy;
        out.kills = control->NBkill;
        const double now = world.time().time;
        if (started < 0 && control->IsGameStarted)
            started = now;
        if (started < 0)
            continue;
        out.gameSeconds = now - started;

        // Whose hands: a person's during a hand-over spell, the built-in
        // player's otherwise.
        bool person = false;
        for (const HandOver& h : run.handOvers)
            person = person || (out.gameSeconds >= h.at && out.gameSeconds < h.at + h.away);
        if (person == botOn) {
            botOn = !person;
            rt->hooks().bot(botOn);
        }
        if (person && out.seenAt < 0 && (anyEnemySees(world) || control->lost()))
            out.seenAt = out.gameSeconds;
        if (run.standOnly && !run.handOvers.empty() &&
            out.gameSeconds >= run.handOvers.front().at + run.handOvers.front().away) {
            out.passed = out.seenAt < 0;
            out.result = out.passed ? "unseen" : "seen";
            return out;
        }

        // The kills, by the weapon held and whether a projectile made them.
        std::set<const Object*> aliveNow = liveEnemies(manager->Level.get());
        for (ShootBale* b : world.findObjectsOfType<ShootBale>()) {
            if (Transform* t = b->homingTarget())
                aimedAt[&t->object()] = now;
            // One flying on without a target (its own was already down)
            // kills the enemy it touches.
            for (const Object* o : aliveNow)
                if (distance(o->transform().position(), b->transform().position()) <
                    kProjectileNear)
                    aimedAt[o] = now;
        }
        for (const Object* o : alive) {
            if (aliveNow.count(o))
                continue;
            ++out.killsBy[weaponHeld(world)];
            if (auto a = aimedAt.find(o);
                a != aimedAt.end() && now - a->second <= kProjectileMemory)
                ++out.projectileKills;
        }
        if (Object* p = manager->Player.get(); p && manager->Level) {
            if (!measures.begun())
                measures.begin(world, *manager->Level, p->transform().position());
            measures.frame(world, p->transform().position(), aliveNow, out.gameSeconds);
            out.watched = measures.watchedShare();
            out.framed = measures.framedShare();
            out.beyond = measures.beyondShare();
        }
        alive = std::move(aliveNow);

        // SL_LEVELS_TRACE: the player's place and activity, and each enemy's
        // place, heading and cone, twice a second.
        if (tracing && f % static_cast<long>(0.5 / c.dt) == 0)
            trace(world, *manager, quiet, out);
        if (GameControl::levelWon(control)) {
            out.result = run.bonus ? (out.kills >= out.total ? "finished by the last kill"
                                                             : "finished by the countdown")
                                   : "won";
            out.passed = true;
            return out;
        }
        if (control->lost()) {
            out.result = "lost" + trail();
            if (tracing)
                trace(world, *manager, quiet, out);
            return out;
        }
        if (out.gameSeconds > kMaxGameSeconds) {
            out.result = "lost (not won in " + std::to_string(static_cast<int>(kMaxGameSeconds)) +
                         " s)" + trail();
            return out;
        }
    }
    out.result = "lost (never started)";
    return out;
}

std::unique_ptr<app::Runtime> startRuntime(const Config& c, const std::string& data,
                                           std::string& error) {
    return start(c, data, error);
}

}  // namespace sl::checker
