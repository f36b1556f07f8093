// A run of the game as the program builds it: every module's components and
// systems, the content loader over the shipped assets, a fresh data folder,
// and a first scene loaded at start. Frames are 1/60 s, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/assets/content_loader.h"
#include "engine/runtime/engine_setup.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/modules/game_modules.h"
#include "game/profile/save_load.h"
#include "game/profile/singleton.h"
#include "tests/game/support/profile_fixture.h"
#include "tests/game/support/statics_reset.h"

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

class FlowWorld : public ::testing::Test, private StaticsReset {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    FlowWorld() {
        registerEngineComponents(registry);
        registerGameComponents(registry);
    }
    ~FlowWorld() override { stop(); }

    std::string assetsDir() const { return std::string(SL_SOURCE_DIR) + "/assets"; }

    /// Starts the program on the data folder: modules, then scene 0.
    void start(
        const std::string& adsSettings = "rewarded=ready,interstitial=ready,outcome=reward") {
        stop();
        std::string error;
        auto project = Project::load(assetsDir(), error);
        ASSERT_TRUE(project) << error;
        loader = std::make_unique<ContentLoader>(*project);
        owned = std::make_unique<World>(registry);
        world = owned.get();
        World& w = *world;
        w.assets().setRoot(assetsDir());
        w.setSceneSource(loader.get());
        ASSERT_TRUE(
            installEngineSystems(w, {data_->path(), Culture::invariant(), adsSettings}, error))
            << error;
        installGameModules(w);
        ASSERT_TRUE(w.loadSceneNow(0, &error)) << error;
    }
    void stop() {
        owned.reset();
        world = nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->advance(kDt);
    }
    /// Frames until `s` more seconds of unscaled time have passed.
    void seconds(double s) {
        const double end = world->time().unscaledTime + s - 1e-9;
        while (world->time().unscaledTime < end)
            world->advance(kDt);
    }
    /// Frames until `pred` holds, at most `maxSeconds`; false on timeout.
    template <class P>
    bool until(P pred, double maxSeconds = 30) {
        const double end = world->time().unscaledTime + maxSeconds;
        while (!pred()) {
            if (world->time().unscaledTime >= end)
                return false;
            world->advance(kDt);
        }
        return true;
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
    /// In a level scene: wait for the start screen, then press play.
    void play() {
        ASSERT_TRUE(until([&] { return tap("MainMenu", "SatrtGame").ok; }, 3));
        frames(1);
    }
    /// Takes every stand-in enemy of the level down, one tap each.
    void downAll() {
        const int n = level().NbEnnemy;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(tap("PlaceholderEnnemie", "Down").ok) << "enemy " << i + 1;
    }

    Singleton& profile() { return *Singleton::_instance.get(); }
    LevelManager& manager() { return *LevelManager::_instance.get(); }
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

    /// Stops the run and starts over on a new, empty data folder.
    void freshData() {
        stop();
        data_ = std::make_unique<TempFolder>();
    }

    std::unique_ptr<TempFolder> data_ = std::make_unique<TempFolder>();
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<World> owned;
    World* world = nullptr;
};

}  // namespace sl::game::test
