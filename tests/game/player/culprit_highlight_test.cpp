// What the field marks when a level is lost, with the shipped guard, laser and
// spike trap templates: the guard counting down on the player, or the hazard
// he stands in, never one beside it; the first cause of the level holds, and a
// hazard's death announced in the frame of the loss names the hazard.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/player/culprit_highlight.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

enum class Step { spotted, guardLoss, laserDeath, spikeDeath, frame };

struct Case {
    const char* name;
    Vec3 player;
    std::vector<Step> steps;
    std::set<std::string> marked;
};

// Laser A lies across the origin and B half a unit north, its edge within the
// player's margin; spike trap A holds x 9.1..10.9 and B, beside it, 11.1..12.9.
const Vec3 kAtLaser{0, 0, 0};
const Vec3 kAtSpikes{10.8f, 0, 0};

class CulpritRules : public PlayerFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ground();
        SharedFlags::weopenType = WeopenType::Knife;
        // Before the player, so that it hears where he is.
        guard = &enemy("Guard", {0, 0, 6}, "ennemie");
        // The hazards keep their triggers but kill only when the case says.
        for (const char* name : {"LaserA", "LaserB"}) {
            Object& laser = spawn("templates/laser.json", {0, 0, name[5] == 'A' ? 0.0f : 0.5f});
            laser.setName(name);
            laser.getComponent<LaserController>()->setEnabled(false);
        }
        for (const char* name : {"SpikesA", "SpikesB"}) {
            Object& trap =
                spawn("templates/spike_trap.json", {name[6] == 'A' ? 10.0f : 12.0f, 0, 0});
            trap.setName(name);
            trap.getComponent<SpikeController>()->setEnabled(false);
        }
        makePlayer(GetParam().player);
        frames(2);
    }
    std::set<std::string> marked() {
        std::set<std::string> names;
        for (CulpritHighlight* h : world.findObjectsOfType<CulpritHighlight>())
            if (h->marked())
                names.insert(h->object().name());
        return names;
    }
    Object* guard = nullptr;
};

TEST_P(CulpritRules, MarksWhatEndedTheLevel) {
    const Case& c = GetParam();
    for (Step s : c.steps) {
        switch (s) {
            case Step::spotted:
                // The guard's cone reports the player: its countdown runs.
                guard->getComponent<EnnemiePatrol>()->DetectPlayer(&player->transform());
                break;
            case Step::guardLoss:
                EventController::gameLoose.raise();
                break;
            case Step::laserDeath:
                EventController::deathWithLaser.raise();
                break;
            case Step::spikeDeath:
                EventController::deathWithSpike.raise();
                break;
            case Step::frame:
                frames(1);
                break;
        }
    }
    // The spikes' own loss comes 0.1 s after their death.
    realSeconds(0.2);
    EXPECT_EQ(marked(), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, CulpritRules,
    ::testing::Values(
        Case{"guard", kAtLaser, {Step::spotted, Step::guardLoss}, {"Guard"}},
        Case{"laser", kAtLaser, {Step::laserDeath}, {"LaserA"}},
        Case{"spikes", kAtSpikes, {Step::spikeDeath}, {"SpikesA"}},
        Case{"laserInTheFrameOfTheGuardsLoss",
             kAtLaser,
             {Step::spotted, Step::guardLoss, Step::laserDeath},
             {"LaserA"}},
        Case{"laserOverACountdown", kAtLaser, {Step::spotted, Step::laserDeath}, {"LaserA"}},
        Case{"spikesBeforeTheGuardsLoss",
             kAtSpikes,
             {Step::spotted, Step::spikeDeath, Step::frame, Step::guardLoss},
             {"SpikesA"}},
        Case{"guardBeforeALaser",
             kAtLaser,
             {Step::spotted, Step::guardLoss, Step::frame, Step::laserDeath},
             {"Guard"}},
        Case{"noLossNoMark", kAtLaser, {Step::spotted}, {}},
        Case{"aLossNobodySaw", kAtLaser, {Step::guardLoss}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::game::test
