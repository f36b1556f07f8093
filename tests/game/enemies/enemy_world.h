// A small level for the enemy tests: walls on the obstacle layer, a player
// sphere on the player layer, enemies built the way the enemy template is
// (a cone on an eye object with its drawn mesh as a child), and logs of the
// bus events the enemies raise.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine_setup.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/modules/game_modules.h"
#include "tests/game/support/game_fixture.h"

namespace sl::game::test {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnnemieLayer = 9;
inline constexpr int kObstacleLayer = 10;

/// Every `ennemieDown`, `gameLoose` and `canKill` raise, in order.
class BusLog {
public:
    BusLog() {
        EventController::ennemieDown.join(*this, &BusLog::down);
        EventController::gameLoose.join(*this, &BusLog::loose);
        EventController::canKill.join(*this, &BusLog::canKill);
    }
    ~BusLog() {
        EventController::ennemieDown.leave(*this, &BusLog::down);
        EventController::gameLoose.leave(*this, &BusLog::loose);
        EventController::canKill.leave(*this, &BusLog::canKill);
    }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    void down(EnnemiePatrol* e) { downs.push_back(e); }
    void loose() { ++losses; }
    void canKill(Transform* t, float) { kills.push_back(t); }

    std::vector<EnnemiePatrol*> downs;
    int losses = 0;
    std::vector<Transform*> kills;
};

/// An enemy's parts, as the template lays them out.
struct EnemyParts {
    Object* root = nullptr;
    EnnemiePatrol* patrol = nullptr;
    FieldOfView* view = nullptr;
    Object* field = nullptr;
};

class EnemyWorld : public GameFixture {
protected:
    EnemyWorld() { installGame(world); }

    PhysicsWorld& physics() { return PhysicsWorld::in(world); }

    Object& wall(Vec3 centre, Vec3 size) {
        auto o = world.createDetached("Wall");
        o->setLayer(kObstacleLayer);
        o->transform().setPosition(centre);
        o->addComponent<BoxCollider>().size = size;
        return world.attachRoot(std::move(o));
    }

    Object& player(Vec3 at) {
        auto o = world.createDetached("Player");
        o->setTag("PLayer");
        o->setLayer(kPlayerLayer);
        o->transform().setPosition(at);
        o->addComponent<SphereCollider>().radius = 0.4f;
        return world.attachRoot(std::move(o));
    }

    /// The shipped enemy ("templates/ennemie.json") at `at` facing `yaw`,
    /// with the given difficulty; it waits for the level's start.
    EnemyParts enemy(Vec3 at, float yaw = 0.0f, EnemyDiffuclty difficulty = EnemyDiffuclty::Hard) {
        Object& o = spawn("templates/ennemie.json", at, yaw);
        o.setName("Enemy");
        EnemyParts parts;
        parts.root = &o;
        parts.patrol = o.getComponent<EnnemiePatrol>();
        EXPECT_NE(parts.patrol, nullptr);
        if (!parts.patrol)
            return parts;
        if (parts.patrol->enemyDiffuclty != difficulty) {
            // The difficulty is read as the enemy is enabled: enable it again.
            o.setActive(false);
            parts.patrol->enemyDiffuclty = difficulty;
            o.setActive(true);
        }
        parts.view = parts.patrol->view.get();
        parts.field = parts.patrol->Field.get();
        return parts;
    }

    /// A waypoint object.
    Transform& point(Vec3 at) {
        Object& o = world.createObject("Point");
        o.transform().setPosition(at);
        return o.transform();
    }

    void startGame() { EventController::gameStart.raise(true); }

    World world{registry};
    /// The enemies' debug lines.
    LogCapture logs;
};

}  // namespace sl::game::test
