// BM_LevelFrame/<enemies>: one headless frame of a 40 x 40 level of walls with
// that many enemies walking their beats, their cones drawn and searching, the
// player's body walking a circle among them and a camera that sees it all; the
// engine's drawing is headless (culling only), so what is measured is the
// game's frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/content_loader.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine_setup.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/modules/game_modules.h"
#include "game/modules/game_statics.h"
#include "tests/engine/physics/random_level.h"

#ifndef SL_SOURCE_DIR
#define SL_SOURCE_DIR "."
#endif

namespace sl {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct LevelWorld {
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<World> world;
    std::vector<std::shared_ptr<game::Pathe>> routes;
    Transform* player = nullptr;
    std::string error;

    explicit LevelWorld(int enemies) {
        const std::string assets = std::string(SL_SOURCE_DIR) + "/assets";
        auto project = Project::load(assets, error);
        if (!project)
            return;
        registerEngineComponents(registry);
        game::registerGameComponents(registry);
        loader = std::make_unique<ContentLoader>(*project);
        world = std::make_unique<World>(registry, 3);
        world->assets().setRoot(assets);
        world->setSceneSource(loader.get());
        const auto data = std::filesystem::temp_directory_path() / "sightline_bench_level";
        if (!installEngineSystems(*world, {data.string(), Culture::invariant(), ""}, error))
            return;
        game::installGameModules(*world);
        Object* wall = loader->loadTemplate(*world, "templates/wall.json", error);
        Object* enemy = loader->loadTemplate(*world, "templates/ennemie.json", error);
        if (!wall || !enemy)
            return;
        // Walls as in the ray benchmarks' level, thinned to a playable 60.
        testlevel::Rng rng(42);
        for (int i = 0; i < 60; ++i) {
            // One draw a statement: the order of a call's arguments is the
            // compiler's, and the level must be the same for every compiler.
            const Quat turn = Quat::euler(0, rng.uniform(0, 360), 0);
            const Vec3 at{rng.uniform(-18, 18), 0, rng.uniform(-18, 18)};
            Object& w = world->instantiate(*wall, at, turn);
            w.transform().setLocalScale({rng.uniform(1, 5), 1, 0.4f});
        }
        for (int i = 0; i < enemies; ++i) {
            const Vec3 a{rng.uniform(-18, 18), 0, rng.uniform(-18, 18)};
            const Vec3 b = a + Vec3{rng.uniform(-4, 4), 0, rng.uniform(-4, 4)};
            Object& e = world->instantiate(*enemy, a, Quat::euler(0, rng.uniform(0, 360), 0));
            auto* patrol = e.getComponent<game::EnnemiePatrol>();
            patrol->EnnemieId = i + 1;
            auto route = std::make_shared<game::Pathe>();
            route->idEnnemie = i + 1;
            route->isAlive = true;
            for (Vec3 p : {a, b}) {
                Object& point = world->createObject("Point");
                point.transform().setPosition(p);
                route->Points.emplace_back(&point.transform());
            }
            routes.push_back(route);
        }
        // The player as the enemies know him (his tag, layer and body), moved
        // by the benchmark: his own behaviour is not what is measured here.
        Object& p = world->createObject("Player");
        p.setTag("PLayer");
        p.setLayer(8);
        p.addComponent<SphereCollider>().radius = 0.4f;
        player = &p.transform();
        Object& cam = world->createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPositionAndRotation({0, 45, -12}, Quat::euler(75, 0, 0));
        cam.addComponent<Camera>().fieldOfView = 70;
        for (const auto& r : routes)
            game::EventController::sendPath.raise(r.get());
        game::EventController::setPlayer.raise(player);
        // Detection long enough that nobody ends the level while it is measured.
        game::EventController::sendSettingData.raise(4, 1e6f, true, false);
        game::EventController::gameStart.raise(true);
        for (int i = 0; i < 30; ++i)
            step();
    }
    ~LevelWorld() {
        world.reset();
        game::resetGameStatics();
    }

    void step() {
        const double t = world->time().time;
        player->setPosition({8 * static_cast<float>(std::cos(t * 0.5)), 0,
                             8 * static_cast<float>(std::sin(t * 0.5))});
        world->advance(kDt);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    LevelWorld level(static_cast<int>(state.range(0)));
    if (!level.world || !level.player) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    for (auto _ : state)
        level.step();
}
BENCHMARK(BM_LevelFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sl
