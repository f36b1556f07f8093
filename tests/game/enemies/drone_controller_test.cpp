// A drone at the end of a level: it stops without counting as a kill.
#include <gtest/gtest.h>

#include "game/enemies/drone_controller.h"
#include "tests/game/enemies/enemy_world.h"

namespace sl::game::test {
namespace {

// Builds a drone from an ordinary enemy four units up and ends the level or kills the drone while
// a bus log listens. A win or a loss must disable both patrol and view without a down event, and
// they must stay disabled. Switching off the object of a running drone, by contrast, reports its
// patrol as down once.
class DroneTest : public EnemyWorld {
protected:
    EnemyParts drone(EnemyDiffuclty difficulty) {
        EnemyParts e = enemy({0, 4, 0}, 0, difficulty);
        e.view->isDrone = true;
        auto& stop = e.root->addComponent<DroneController>();
        stop.ennemiePatrol = e.patrol;
        stop.view = e.view;
        return e;
    }
    BusLog bus;
};

TEST_F(DroneTest, LevelEndStopsTheDroneWithoutReportingADeath) {
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost" : "won");
        auto route = std::make_shared<Pathe>();
        route->isAlive = true;
        route->Points.emplace_back(&point({0, 4, 0}));
        EnemyParts e = drone(EnemyDiffuclty::Hard);
        EventController::sendPath.raise(route.get());
        startGame();
        // The log lives through both rounds, so losses are counted from here. The lost round adds
        // exactly the one raised by the test itself.
        const int lossesBefore = bus.losses;
        if (lost)
            EventController::gameLoose.raise();
        else
            EventController::gameWin.raise();
        EXPECT_FALSE(e.patrol->enabled());
        EXPECT_FALSE(e.view->enabled());
        EXPECT_TRUE(bus.downs.empty()) << "a stopped drone is no kill";
        EXPECT_TRUE(route->isAlive);
        EXPECT_EQ(bus.losses - lossesBefore, lost ? 1 : 0);
        world.destroy(*e.root);
        frames(1);
        EXPECT_TRUE(bus.downs.empty()) << "nor is its object going with the scene";
    }
}

TEST_F(DroneTest, StoppedMeduimDroneNeverSwitchesItsConeBackOn) {
    EnemyParts e = drone(EnemyDiffuclty::Meduim);
    startGame();
    gameSeconds(4.6);
    ASSERT_TRUE(e.view->enabled());
    // The cone is on at this point, so the loss has something to switch off. The long wait then
    // gives any pending switch time to show itself.
    EventController::gameLoose.raise();
    gameSeconds(12);
    EXPECT_FALSE(e.view->enabled());
    EXPECT_TRUE(bus.downs.empty());
}

TEST_F(DroneTest, KilledDroneStillCountsAsAKill) {
    EnemyParts e = drone(EnemyDiffuclty::Hard);
    startGame();
    // The drone is switched off with its patrol still enabled, which is what sets a kill apart
    // from a level's end.
    e.root->setActive(false);
    ASSERT_EQ(bus.downs.size(), 1u);
    EXPECT_EQ(bus.downs[0], e.patrol);
}

}  // namespace
}  // namespace sl::game::test
