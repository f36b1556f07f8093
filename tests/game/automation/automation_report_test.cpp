// The level flow's parts of the automation `state` and its `until` conditions.
#include <gtest/gtest.h>

#include "game/automation/automation_report.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

// The tests drive a level with the FlowWorld helpers and compare what levelReport() and
// automationCondition() say at each stage. A report is a JSON value of its moment and does not
// follow the world, so it is taken again after every step. The conditions are asked of the world
// directly, and win and loss are checked against each other.
class AutomationReport : public FlowWorld {};

TEST_F(AutomationReport, TheFirstSceneHasNoLevel) {
    start();
    frames(1);
    const Json r = levelReport(*world);
    EXPECT_TRUE(r["level"].is_null());
    EXPECT_TRUE(r["player"].is_null());
    EXPECT_EQ(r["enemiesAlive"], 0);
    EXPECT_EQ(automationCondition(*world, "win"), false);
    EXPECT_EQ(automationCondition(*world, "loss"), false);
    // No value, rather than false, lets a caller tell a name not handled here from a condition
    // that does not hold yet.
    EXPECT_EQ(automationCondition(*world, "scene"), std::nullopt);
}

TEST_F(AutomationReport, ALevelReportsItsRecordThePlayerAndTheEnemiesUp) {
    startAtLevel(4);
    frames(1);
    Json r = levelReport(*world);
    EXPECT_EQ(r["level"],
              Json({{"LevelIndex", 4}, {"NbEnnemy", 3}, {"IsBonuceLevel", false}, {"NBkill", 0}}));
    EXPECT_EQ(r["player"]["active"], false);
    EXPECT_EQ(r["player"]["position"], Json({0.0, 0.0, -7.0}));
    EXPECT_EQ(r["enemiesAlive"], 0);  // the level object comes up at 0.2 s
    play();
    setAlertTime(3);  // three guards close together: time to walk past them
    killEnemies(1);
    r = levelReport(*world);
    EXPECT_EQ(r["level"]["NBkill"], 1);
    ASSERT_TRUE(until([&] { return levelReport(*world)["player"]["active"] == true; }, 1));
    r = levelReport(*world);
    // Three guards less the one killed; before play this was 0 although NbEnnemy was already 3, so
    // it counts enemies that are up, not the level's record.
    EXPECT_EQ(r["enemiesAlive"], 2);
    EXPECT_EQ(automationCondition(*world, "win"), false);
    killEnemies(2);
    EXPECT_TRUE(world->findAllWithTag("Ennemie").empty()) << "none left to take";
    r = levelReport(*world);
    EXPECT_EQ(r["enemiesAlive"], 0);
    EXPECT_EQ(r["level"]["NBkill"], 3);
    // Holds once NBkill reaches NbEnnemy, 3 of 3; at 1 of 3 it was still false.
    EXPECT_EQ(automationCondition(*world, "win"), true);
}

TEST_F(AutomationReport, WinAndLossHoldFromTheEventUntilTheSceneIsLeft) {
    start();
    toLevelScene();
    play();
    beSeen();
    EXPECT_EQ(automationCondition(*world, "loss"), true);
    EXPECT_EQ(automationCondition(*world, "win"), false);
    // Retry answers once the panel has come in over the field.
    ASSERT_TRUE(until([&] { return tap("GameControl", "RestartScene").ok; }, 2));
    frames(2);
    // The restart alone clears the loss, before play begins again.
    EXPECT_EQ(automationCondition(*world, "loss"), false);
    play();
    // One kill is enough to win this level.
    killEnemies(1);
    EXPECT_EQ(automationCondition(*world, "win"), true);
    EXPECT_EQ(automationCondition(*world, "loss"), false);
}

}  // namespace
}  // namespace sl::game::test
