// A run of the game as the program builds it: every module's components and
// systems, the content loader over the shipped assets, a fresh data folder,
// and a first scene loaded at start. Frames are 1/60 s, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/assets/content_loader.h"
#include "engine/core/deferred_children.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine_setup.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/modules/game_modules.h"
#include "game/profile/save_load.h"
#include "game/profile/singleton.h"
#include "tests/game/support/game_fixture.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {

/// Counts the raises of a no-argument event and when they came (unscaled time).
template <class Event>
class RaiseLog {
public:
    RaiseLog(Event& event, World*& world) : event_(event), world_(world) {
        event_.join(*this, &RaiseLog::hit);
    }
    ~RaiseLog() { event_.leave(*this, &RaiseLog::hit); }
    RaiseLog(const RaiseLog&) = delete;
    RaiseLog& operator=(const RaiseLog&) = delete;

    void hit() { times.push_back(world_ ? world_->time().unscaledTime : -1); }
    std::vector<double> times;

private:
    Event& event_;
    World*& world_;
};

/// The whole program over the shipped scenes; each `start` is a new run on
/// the same data folder.
class FlowWorld : public GameFixture {
protected:
    ~FlowWorld() override { stop(); }

    /// Starts the program on the data folder: modules, then scene 0.
    void start(
        const std::string& adsSettings = "rewarded=ready,interstitial=ready,outcome=reward") {
        stop();
        ASSERT_TRUE(loader) << "the shipped project did not load";
        owned = std::make_unique<World>(registry);
        world = owned.get();
        installGame(*world, adsSettings);
        std::string error;
        ASSERT_TRUE(world->loadSceneNow(0, &error)) << error;
    }
    void stop() {
        owned.reset();
        world = nullptr;
    }

    /// Taps the first bound button as the automation does; the refusal otherwise.
    UiResult tap(std::string_view type, std::string_view method,
                 std::optional<std::string_view> arg = std::nullopt) {
        return world->system<UiSystem>()->tapBound(type, method, arg);
    }

    /// From a fresh folder: accept the terms and wait for the level scene.
    void toLevelScene() {
        frames(1);
        ASSERT_TRUE(tap("levelManagment", "AcceptTerms").ok);
        ASSERT_TRUE(until([&] { return world->activeScene() >= 2; }, 5));
    }
    /// A later run on a profile moved to `level`: that level's scene comes up.
    void startAtLevel(int level) {
        start();
        toLevelScene();
        profile().level = level;
        profile().save();
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() == level; }, 4));
        // The start step chooses the level and builds its content.
        ASSERT_TRUE(until(
            [&] {
                LevelManager* m = LevelManager::_instance.get();
                return m && m->hasLevel();
            },
            1));
    }
    /// In a level scene: wait for the start screen, then press play.
    void play() {
        ASSERT_TRUE(until([&] { return tap("MainMenu", "SatrtGame").ok; }, 3));
        frames(1);
    }
    // --- Playing the level as a person would: the stick and the kill button ---

    /// A sector of the floor the way keeps out of: an enemy's view, or (with
    /// `cosHalf` -1) a disc round it.
    struct Keep {
        Vec3 at;
        Vec3 facing;
        float radius;
        float cosHalf;
        bool holds(float x, float z) const {
            const Vec3 d{x - at.x, 0, z - at.z};
            const float len = d.length();
            return len < radius && (len < 1e-4f || dot(d * (1 / len), facing) >= cosHalf);
        }
    };
    /// An enemy's view with a margin: the cones see 7 units over 70 degrees.
    static Keep viewOf(const Object& enemy) {
        const Transform& t = enemy.transform();
        return {t.position(), Vec3{t.forward().x, 0, t.forward().z}.normalized(), 8, 0.7f};
    }

    /// On the first level: walks up to its enemy from behind, out of its view,
    /// until the first-kill message shows, then lets the stick go.
    bool walkUpToTheFirstEnemy(double maxSeconds = 30) {
        const bool shown = until(
            [&] {
                Object* enemy = world->findWithTag("Ennemie");
                if (!enemy)
                    return false;
                const Keep own = viewOf(*enemy);
                if (!steerToward(own.at - own.facing * 1.5f, 0.3f, {own}))
                    steerToward(own.at, 1.2f);
                return find(kFirstKillMessage).activeInHierarchy();
            },
            maxSeconds);
        world->system<InputSystem>()->releaseStick();
        return shown;
    }
    static constexpr const char* kFirstKillMessage = "Levels/Level2/Tutorial/Message";

    /// Holds the stick toward `to` (x, z) round the level's walls and out of
    /// `keep`; releases it within `stopAt` of the goal. False when no way
    /// leads there.
    bool steerToward(Vec3 to, float stopAt, const std::vector<Keep>& keep = {}) {
        InputSystem& input = *world->system<InputSystem>();
        const Vec3 from = find("Player").transform().position();
        const Vec3 gap{to.x - from.x, 0, to.z - from.z};
        if (gap.length() <= stopAt) {
            input.holdStick({0, 0});
            return true;
        }
        const auto way = wayThrough(from, to, keep);
        if (!way)
            return false;
        const Vec3 d{way->x - from.x, 0, way->z - from.z};
        const Vec3 n = d.length() > 1e-4f ? d.normalized() : gap.normalized();
        input.holdStick({n.x, n.z});
        return true;
    }

    /// Sets the enemies' alert time in the settings panel as a player would:
    /// the pause button, Settings, the slider, OK, Resume.
    void setAlertTime(float seconds) {
        UiSystem& ui = *world->system<UiSystem>();
        ASSERT_TRUE(tap("PauseMenuOpener", "Open").ok);
        ASSERT_TRUE(ui.tapObject(find("GameControl/Canvas/PauseMenu/Card/SettingsButton")).ok);
        ASSERT_TRUE(ui.slide(find("GameControl/Canvas/Settings/Card/Detect"), seconds).ok);
        ASSERT_TRUE(ui.tapObject(find("GameControl/Canvas/Settings/Card/Ok")).ok);
        ASSERT_TRUE(tap("PauseMenuOpener", "Close").ok);
    }

    /// Whether the enemy has a view to keep out of (the bonus wanderers have none).
    static bool watches(const Object& enemy) { return enemy.getComponent<EnnemiePatrol>(); }

    /// Walks to each enemy still up and presses the kill button in reach, until
    /// `kills` more have been counted (every enemy of the level when negative).
    /// Taps the first-kill message away when it shows. Fails on a loss or after
    /// `maxSeconds`.
    void killEnemies(int kills = -1, double maxSeconds = 60) {
        const int goal = kills < 0 ? level().NbEnnemy : control()->NBkill + kills;
        InputSystem& input = *world->system<InputSystem>();
        const double end = world->time().unscaledTime + maxSeconds;
        bool pressed = false;
        while (control()->NBkill < goal) {
            ASSERT_FALSE(control()->lost()) << "seen on the way, " << control()->NBkill << " down";
            ASSERT_LT(world->time().unscaledTime, end) << control()->NBkill << " down";
            if (Object* message = world->find("Levels/Level2/Tutorial/Message", true);
                message && message->activeInHierarchy()) {
                ASSERT_TRUE(world->system<UiSystem>()->tapObject(*message).ok);
            }
            const Vec3 me = find("Player").transform().position();
            Object* nearest = nullptr;
            float best = 1e9f;
            // The nearest enemy that no other one walks close to (a knife kill
            // stands the player still); the loneliest one when all have company.
            const std::vector<Object*> up = world->findAllWithTag("Ennemie");
            float lonelyGap = -1;
            Object* lonely = nullptr;
            for (Object* e : up) {
                const Vec3 p = e->transform().position();
                float company = 1e9f;
                for (Object* o : up) {
                    const Vec3 q = o->transform().position();
                    if (o != e)
                        company = std::min(company, Vec3{p.x - q.x, 0, p.z - q.z}.length());
                }
                const float d = Vec3{p.x - me.x, 0, p.z - me.z}.length();
                if (company > 9 && d < best) {
                    best = d;
                    nearest = e;
                }
                if (company > lonelyGap) {
                    lonelyGap = company;
                    lonely = e;
                }
            }
            if (!nearest && lonely) {
                nearest = lonely;
                const Vec3 p = lonely->transform().position();
                best = Vec3{p.x - me.x, 0, p.z - me.z}.length();
            }
            if (nearest) {
                // From behind, out of every view; straight at it when no such way is open.
                std::vector<Keep> views;
                // Auto-focus strikes whatever comes in reach, and a strike
                // stands the player still: pass the others by out of reach.
                for (Object* e : world->findAllWithTag("Ennemie")) {
                    if (watches(*e))
                        views.push_back(viewOf(*e));
                    if (e != nearest)
                        views.push_back(Keep{e->transform().position(), {}, 3.4f, -1});
                }
                const Keep own = viewOf(*nearest);
                if (best < 2 || !steerToward(own.at - own.facing * 1.5f, 0.3f, views)) {
                    steerToward(nearest->transform().position(), 1.2f);
                }
                // A press, then a release, as a finger would.
                const bool press = best < 2.5f && !pressed;
                input.keyEvent(Key::Space, press);
                pressed = press;
            }
            world->advance(kDt);
        }
        input.keyEvent(Key::Space, false);
        input.releaseStick();
    }
    /// Takes every enemy of the level down.
    void downAll() { killEnemies(); }

    /// Takes every enemy still up off the level as the player's strike ends:
    /// the object switched off, which reports its death. For tests of the
    /// flow around levels (doors, pads and drones) that the walk of
    /// `killEnemies` is not meant to play.
    void removeEnemies() {
        for (Object* e : world->findAllWithTag("Ennemie"))
            e->setActive(false);
        world->advance(kDt);
    }

    /// Walks into the first enemy's view, out of knife reach, and stays there
    /// until its cone has seen the player for its detection time.
    void beSeen(double maxSeconds = 20) {
        InputSystem& input = *world->system<InputSystem>();
        const int killsBefore = control()->NBkill;
        ASSERT_TRUE(until(
            [&] {
                std::vector<Object*> up = world->findAllWithTag("Ennemie");
                if (up.empty())
                    return false;
                std::sort(up.begin(), up.end(),
                          [](Object* a, Object* b) { return a->name() < b->name(); });
                const Transform& t = up.front()->transform();
                const Vec3 enemy = t.position();
                const Vec3 ahead =
                    enemy + Vec3{t.forward().x, 0, t.forward().z}.normalized() * 4.5f;
                steerToward(ahead, 0.6f, {Keep{enemy, {}, 3.6f, -1}});
                return control()->lost();
            },
            maxSeconds));
        input.releaseStick();
        EXPECT_EQ(control()->NBkill, killsBefore) << "seen, not killing";
    }

    Singleton& profile() { return *Singleton::_instance.get(); }
    /// The catalogue record named `name` (a failure, and the first one, when
    /// there is none).
    Skin& record(std::string_view name) {
        for (Skin& s : profile().skins->allSkins) {
            if (s.name == name)
                return s;
        }
        ADD_FAILURE() << "no record " << name;
        return profile().skins->allSkins.front();
    }
    /// Where the record stands in the catalogue (and in the save's lists).
    std::size_t indexOf(const Skin& s) {
        return static_cast<std::size_t>(&s - profile().skins->allSkins.data());
    }
    std::size_t indexOf(std::string_view name) { return indexOf(record(name)); }
    /// Taps the object at `path` as a pointer would.
    UiResult tapPath(std::string_view path) {
        return world->system<UiSystem>()->tapObject(find(path));
    }
    LevelManager& manager() { return *LevelManager::_instance.get(); }
    /// The levels of the scene whose content is built (the scene builds the
    /// one played), by the number in their object's name.
    std::vector<int> builtLevels() {
        std::vector<int> built;
        for (const auto& lv : find("Levels").children()) {
            auto* deferred = lv->getComponent<DeferredChildren>();
            EXPECT_NE(deferred, nullptr) << lv->name() << " is built with the scene";
            if (deferred && deferred->built())
                built.push_back(std::stoi(lv->name().substr(5)));
        }
        return built;
    }
    const sl::game::Level& level() { return manager().thislevel; }
    GameControl* control() { return world->findObjectOfType<GameControl>(true); }
    Object& find(std::string_view path) {
        Object* o = world->find(path, true);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool active(std::string_view path) { return find(path).activeInHierarchy(); }
    std::string text(std::string_view path) { return find(path).getComponent<Text>()->text; }
    AdsService& ads() { return *world->system<AdsService>(); }

    /// What the window does on a resize: the interface and the 3D view take
    /// the new size.
    void resize(Vec2 size) {
        world->system<UiSystem>()->setScreenSize(size);
        if (RenderSystem* render = world->system<RenderSystem>())
            render->setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    }
    /// Stops the run and starts over on an empty data folder.
    void freshData() {
        stop();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(data.path(), error))
            std::filesystem::remove_all(entry.path(), error);
        EXPECT_TRUE(data.entries().empty());
    }

    /// The next point on a shortest way over a half-unit grid of the map,
    /// keeping clear of the level's walls and of `keep`.
    std::optional<Vec3> wayThrough(Vec3 from, Vec3 to, const std::vector<Keep>& keep) {
        constexpr float kCell = 0.5f, kHalf = 10, kMargin = 0.45f;
        constexpr int kN = static_cast<int>(2 * kHalf / kCell);
        struct Box {
            float x, z, hx, hz;
        };
        std::vector<Box> walls;
        if (Object* lv = manager().Level.get()) {
            for (const auto& child : lv->children()) {
                if (child->name().rfind("Wall", 0) != 0)
                    continue;
                const Vec3 p = child->transform().position();
                const Vec3 s = child->transform().localScale();
                walls.push_back({p.x, p.z, s.x / 2 + kMargin, s.z / 2 + kMargin});
            }
        }
        const auto centre = [&](int i) { return -kHalf + kCell * (static_cast<float>(i) + 0.5f); };
        const auto cellOf = [&](float v) {
            return std::clamp(static_cast<int>((v + kHalf) / kCell), 0, kN - 1);
        };
        const auto inWall = [&](int i, int j) {
            const float x = centre(i), z = centre(j);
            return std::any_of(walls.begin(), walls.end(), [&](const Box& b) {
                return std::abs(x - b.x) < b.hx && std::abs(z - b.z) < b.hz;
            });
        };
        const auto blocked = [&](int i, int j) {
            const float x = centre(i), z = centre(j);
            if (inWall(i, j))
                return true;
            return std::any_of(keep.begin(), keep.end(),
                               [&](const Keep& k) { return k.holds(x, z); });
        };
        const int start = cellOf(from.x) * kN + cellOf(from.z);
        if (blocked(cellOf(to.x), cellOf(to.z)))
            return std::nullopt;
        const int goalI = cellOf(to.x), goalJ = cellOf(to.z);
        // Breadth first from the goal, so each cell knows its next step toward it.
        std::vector<int> next(kN * kN, -2);
        std::vector<int> queue{goalI * kN + goalJ};
        next[static_cast<std::size_t>(queue[0])] = -1;
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int c = queue[q];
            if (c == start)
                break;
            const int ci = c / kN, cj = c % kN;
            for (const auto& [di, dj] :
                 {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                const int ni = ci + di, nj = cj + dj;
                if (ni < 0 || nj < 0 || ni >= kN || nj >= kN)
                    continue;
                const int n = ni * kN + nj;
                // The start may lie in a margin (pushed there); leaving it is allowed.
                if (next[static_cast<std::size_t>(n)] != -2 || (n != start && blocked(ni, nj)) ||
                    (di && dj && (blocked(ci + di, cj) || blocked(ci, cj + dj))))
                    continue;
                next[static_cast<std::size_t>(n)] = c;
                queue.push_back(n);
            }
        }
        int step = next[static_cast<std::size_t>(start)];
        if (step == -2)
            return std::nullopt;
        if (step == -1)
            return to;
        // Aim two cells ahead: smoother than cell by cell.
        if (const int further = next[static_cast<std::size_t>(step)]; further >= 0)
            step = further;
        return Vec3{centre(step / kN), 0, centre(step % kN)};
    }

    std::unique_ptr<World> owned;
    World* world = nullptr;
};

}  // namespace sl::game::test
