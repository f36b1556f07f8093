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
#include "engine/anim/anim_registration.h"
#include "engine/assets/content_loader.h"
#include "engine/audio/audio_registration.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_registration.h"
#include "engine/camera/camera_system.h"
#include "engine/input/input_registration.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_system.h"
#include "engine/platform/platform_services.h"
#include "engine/render/render_registration.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_registration.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_controller.h"
#include "game/core/game_control.h"
#include "game/core/game_core_registration.h"
#include "game/core/level_manager.h"
#include "game/core/save_load.h"
#include "game/core/shared_flags.h"
#include "game/core/singleton.h"
#include "tests/game/core/profile_fixture.h"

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

class FlowWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    FlowWorld() {
        registerRenderComponents(registry);
        registerCameraComponents(registry);
        registerNavComponents(registry);
        registerUiComponents(registry);
        registerInputComponents(registry);
        registerAnimComponents(registry);
        registerAudioComponents(registry);
        registerGameCoreComponents(registry);
        SharedFlags::Topen = false;
        SharedFlags::nbtest = 0;
        SharedFlags::skinSetter = nullptr;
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
        w.addSystem<PlatformServices>(DataFolder(data_->path()), Culture::invariant());
        w.addSystem<NavSystem>(w);
        registerRenderAssets(w.assets());
        ensureRenderSystem(w);
        ensureCameraSystem(w);
        ensureTweenSystem(w);
        registerUiAssets(w.assets());
        ensureUiSystem(w);
        ensureInputSystem(w);
        registerAnimAssets(w.assets());
        registerAudioAssets(w.assets());
        ensureAudioSystem(w);
        ASSERT_TRUE(ensureAdsService(w).applySettings(adsSettings, &error)) << error;
        registerGameCoreAssets(w.assets());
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
