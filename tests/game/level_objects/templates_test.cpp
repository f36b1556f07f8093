// The level objects' templates as the levels use them: every one loads, and
// the hazards' authored animations arm and disarm them on their cycles.
#include <gtest/gtest.h>

#include "engine/assets/content_loader.h"
#include "engine/assets/project.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/keys_component.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_system.h"
#include "game/modules/game_modules.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

// Spawns the shipped templates into a world set up with the game's modules, steps it, and checks
// what the components then hold. Each test starts from a fixture whose constructor builds the
// world, adds objects through place(), and reads their components after at least one step, except
// the loading test, which asks the loader directly. The cycle test samples a flag after every step
// through armedSpans(), and since that moves the one shared clock on, a second call watches a
// later stretch of time.
class TemplateFixture : public GameFixture {
protected:
    TemplateFixture() {
        world = std::make_unique<World>(registry);
        installGame(*world);
    }

    Object& place(const std::string& file, Vec3 at = {}) { return spawn("templates/" + file, at); }

    /// The stretches of game time (start, end) in which `armed` held, over `seconds`.
    template <class F>
    std::vector<std::pair<double, double>> armedSpans(F armed, double seconds) {
        std::vector<std::pair<double, double>> spans;
        bool was = false;
        // The limit is a point on the world's clock, not a length: with the clock already at 9.5,
        // a limit of 19 watches the next 9.5 s.
        while (world->time().time < seconds) {
            world->advance(kDt);
            const bool now = armed();
            // A start is dated after the step that showed it, so it can be late by up to one kDt.
            // The end stays 0 until the flag drops.
            if (now && !was)
                spans.push_back({world->time().time, 0});
            if (!now && was)
                spans.back().second = world->time().time;
            was = now;
        }
        // The last span may still be open here, with 0 as its end, so callers must not measure its
        // length.
        return spans;
    }

    std::unique_ptr<World> world;
};

TEST_F(TemplateFixture, EveryLevelObjectTemplateLoads) {
    for (const char* file :
         {"key_door_red.json", "key_door_blue.json", "key_door_white.json", "carrier_card_red.json",
          "carrier_card_blue.json", "carrier_card_white.json", "laser.json", "spike_trap.json",
          "teleport_pad.json", "spinner.json", "glow.json", "billboard.json", "pet.json",
          "loss_stage.json", "loss_pictures.json", "key_display.json"}) {
        std::string error;
        EXPECT_NE(loader->loadTemplate(*world, std::string("templates/") + file, error), nullptr)
            << error;
    }
}

TEST_F(TemplateFixture, EachDoorNeedsItsOwnColourAndMarksIt) {
    for (auto [file, colour] : {std::pair{"key_door_red.json", CardType::red},
                                std::pair{"key_door_blue.json", CardType::blue},
                                std::pair{"key_door_white.json", CardType::white}}) {
        Object& o = place(file);
        world->advance(kDt);
        auto* door = o.getComponent<DoorController>();
        ASSERT_NE(door, nullptr) << file;
        EXPECT_EQ(door->cardType, colour) << file;
        // A negative index would turn into a huge one in the cast below, so the test stops here.
        ASSERT_GE(door->cardIndex, 0) << file;
        EXPECT_EQ(door->cards[static_cast<size_t>(door->cardIndex)].cardType, colour);
        EXPECT_TRUE(door->anim && door->anim->hasParameter("Isopen")) << file;
        EXPECT_TRUE(door->collider && !door->collider->isTrigger) << file;
        EXPECT_TRUE(door->audio && door->audio->clip) << file;
    }
}

TEST_F(TemplateFixture, TheLaserAndTheSpikesArmOnTheirCycles) {
    auto& laser = *place("laser.json").getComponent<LaserController>();
    auto& spikes = *place("spike_trap.json", {6, 0, 0}).getComponent<SpikeController>();
    // A crossing can be timed: each is armed for a while and safe for a while,
    // every 3 s.
    for (const auto& spans : {armedSpans([&] { return laser.CanDie; }, 9.5),
                              armedSpans([&] { return spikes.EnableCollider; }, 19)}) {
        // Three spans give two full periods to compare.
        ASSERT_GE(spans.size(), 3u);
        // Stopping one short of the end leaves out the last span, which may have no end yet.
        for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
            EXPECT_NEAR(spans[i + 1].first - spans[i].first, 3, 0.05);
            const double on = spans[i].second - spans[i].first;
            EXPECT_GT(on, 1);
            EXPECT_LT(on, 2);
        }
    }
}

TEST_F(TemplateFixture, APadsButtonsCallItsOwnBrowsing) {
    Object& pad = place("teleport_pad.json");
    world->advance(kDt);
    auto* t = pad.getComponent<TeleportSystem>();
    ASSERT_NE(t, nullptr);
    for (const auto& ref :
         {t->TeleportCanvas, t->Open, t->Left, t->Camera, t->Fleshe, t->NextButton, t->BackButton})
        EXPECT_TRUE(ref) << "an unset part";
    EXPECT_TRUE(t->TeleportPos);
    // Being wired is not being shown: the camera and the canvas exist but are still off after the
    // first frame.
    EXPECT_FALSE(t->Camera->activeSelf());
    EXPECT_FALSE(t->TeleportCanvas->activeSelf());
}

}  // namespace
}  // namespace sl::game::test
