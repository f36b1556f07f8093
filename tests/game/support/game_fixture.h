// The base of every game test fixture: the game's statics reset around it, a
// fresh data folder, a registry of every engine and game component as the
// program registers them, the content loader over the shipped assets, and the
// ways a test moves time on. A fixture builds its world (or several, one after
// the other), installs it with `installGame` and names it with `setStage`;
// frames are 1/60 s, stepped by hand.
//
// Two clocks, two names: `gameSeconds` waits on scaled time, which stops while
// the time scale is 0 (a loss); `realSeconds` on unscaled time, which the
// screens' counters and real-time waits follow.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/content_loader.h"
#include "engine/assets/project.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/runtime/engine_setup.h"
#include "game/modules/game_modules.h"
#include "tests/game/support/statics_reset.h"
#include "tests/support/temp_folder.h"

namespace sl::game::test {

using sl::test::TempFolder;

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    /// Which component types the registry holds.
    enum class Components {
        wholeGame,  // every engine and game type, as the program has them
        engineOnly  // the engine's; the fixture adds the game types it tests
    };

    explicit GameFixture(Components components = Components::wholeGame) {
        registerEngineComponents(registry);
        if (components == Components::wholeGame)
            registerGameComponents(registry);
        std::string error;
        auto project = Project::load(assetsDir(), error);
        EXPECT_TRUE(project) << error;
        if (project)
            loader = std::make_unique<ContentLoader>(*project);
    }

    static std::string assetsDir() { return std::string(SL_SOURCE_DIR) + "/assets"; }

    /// Gives `w` what the program gives its world: the shipped assets and
    /// scenes, every engine system on the fixture's data folder (with the
    /// advert simulator's `adsSettings`) and, unless `withGame` is false, the
    /// game's modules. Names it the stage.
    void installGame(World& w, const std::string& adsSettings = "", bool withGame = true) {
        w.assets().setRoot(assetsDir());
        if (loader)
            w.setSceneSource(loader.get());
        std::string error;
        EXPECT_TRUE(
            installEngineSystems(w, {data.path(), Culture::invariant(), adsSettings}, error))
            << error;
        if (withGame)
            installGameModules(w);
        setStage(w);
    }

    /// The world the time helpers step.
    void setStage(World& w) { stage_ = &w; }
    World& stage() const {
        EXPECT_NE(stage_, nullptr) << "the fixture named no world";
        return *stage_;
    }

    /// Runs `n` frames of kDt (or of `dt`, for the tests of a coarse step).
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            stage().advance(dt);
    }
    /// Frames until `s` more seconds of game (scaled) time have passed. Game
    /// time stands still while the time scale is 0: that is a failure, not a
    /// wait for ever.
    void gameSeconds(double s) {
        World& w = stage();
        const double end = w.time().time + s - 1e-6;
        while (w.time().time < end) {
            if (w.time().timeScale <= 0) {
                ADD_FAILURE() << "waiting on game time while the time scale is 0";
                return;
            }
            w.advance(kDt);
        }
    }
    /// Frames until `s` more seconds of real (unscaled) time have passed.
    void realSeconds(double s) {
        World& w = stage();
        const double end = w.time().unscaledTime + s - 1e-9;
        while (w.time().unscaledTime < end)
            w.advance(kDt);
    }
    /// Frames until `pred` holds, at most `maxSeconds` of real time; false on timeout.
    template <class P>
    bool until(P pred, double maxSeconds = 30) {
        World& w = stage();
        const double end = w.time().unscaledTime + maxSeconds;
        while (!pred()) {
            if (w.time().unscaledTime >= end)
                return false;
            w.advance(kDt);
        }
        return true;
    }

    /// A copy of a shipped template ("templates/x.json") at `position` on the
    /// stage; a placeholder object and a failure when it cannot be loaded.
    Object& spawn(const std::string& file, Vec3 position = {}, float yaw = 0) {
        World& w = stage();
        std::string error;
        Object* t = loader ? loader->loadTemplate(w, file, error) : nullptr;
        EXPECT_TRUE(t) << file << ": " << error;
        if (!t)
            return w.createObject("missing " + file);
        return w.instantiate(*t, position, Quat::euler(0, yaw, 0));
    }

    // In this order: the statics are reset first and last, and the data
    // folder, registry and loader outlive the worlds the fixtures hold.
    StaticsReset statics;
    TempFolder data;
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> loader;

private:
    World* stage_ = nullptr;
};

}  // namespace sl::game::test
