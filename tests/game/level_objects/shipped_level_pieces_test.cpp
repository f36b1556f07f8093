// The level objects the shipped level scene carries around its screens: the
// chapter keys on the win panel, the key-card pictures of the HUD and the
// camera shake on the kill tap.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_noise.h"
#include "engine/camera/virtual_camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/common/card_type.h"
#include "game/level_objects/ennemie_card.h"
#include "game/level_objects/keys_component.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

constexpr const char* kKeys = "GameControl/Canvas/WinPanel/Keys";

struct KeysCase {
    int level;
    bool shown;   // the display itself (a bonus level has none)
    int full;     // slots already full when the panel opens
    int filling;  // the slot that fills, or -1
};

class ShippedKeys : public FlowWorld, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ShippedKeys, TheWinPanelShowsTheChaptersKeysAndFillsThisLevelsOne) {
    const KeysCase c = GetParam();
    startAtLevel(c.level);
    play();
    removeEnemies();
    ASSERT_TRUE(until([&] { return active("GameControl/Canvas/WinPanel"); }, 3));
    EXPECT_EQ(find(kKeys).activeSelf(), c.shown);
    if (!c.shown)
        return;
    auto* keys = find(kKeys).getComponent<KeysComponent>();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->gameControl.get(), control()) << "reads the level's own controller";
    ASSERT_EQ(keys->AmountImage.size(), 5u);
    // The new key is full after 20 steps of at least 0.02 s (two frames each).
    realSeconds(1.0);
    for (int i = 0; i < 5; ++i) {
        Image* slot = keys->AmountImage[static_cast<std::size_t>(i)].get();
        ASSERT_NE(slot, nullptr);
        const bool expectShown = i < c.full || i == c.filling;
        EXPECT_EQ(slot->object().activeSelf(), expectShown) << "slot " << i;
        if (expectShown) {
            EXPECT_FLOAT_EQ(slot->fillAmount(), 1) << "slot " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedKeys,
                         ::testing::Values(KeysCase{4, true, 3, 3},     // 4th of its chapter
                                           KeysCase{5, true, 0, -1},    // the chapter's last
                                           KeysCase{6, false, 0, -1}),  // a bonus level
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

class ShippedLevelPieces : public FlowWorld {};

// The levels with key doors, one colour and then two.
TEST_F(ShippedLevelPieces, AGrantedCardShowsItsOwnPictureInTheHud) {
    for (int levelNumber : {9, 22, 24}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        freshData();
        startAtLevel(levelNumber);
        play();
        std::set<std::string> carried;
        for (Object* e : world->findAllWithTag("Ennemie")) {
            if (auto* card = e->getComponent<EnnemieCard>()) {
                carried.insert(std::string(enumName(card->cardtype)));
                e->setActive(false);
            }
        }
        ASSERT_FALSE(carried.empty());
        frames(2);
        for (const char* colour : {"red", "blue", "white"}) {
            Object& card = find(std::string("GameControl/Canvas/Hud/Cards/Card_") + colour);
            EXPECT_EQ(card.activeSelf(), carried.count(colour) == 1) << colour;
            EXPECT_EQ(card.getComponent<Image>()->sprite.name, std::string("keycard_") + colour);
        }
    }
}

TEST_F(ShippedLevelPieces, EachKillTapShakesTheFollowCameraForHalfASecond) {
    start();
    toLevelScene();
    play();
    auto* brain = find("Main Camera").getComponent<CameraBrain>();
    // Play blends from the level's overview down to the follow camera.
    VirtualCamera& follow = *find("Player Camera").getComponent<VirtualCamera>();
    ASSERT_TRUE(until([&] { return brain->activeCamera() == &follow && !brain->isBlending(); }, 4));
    CameraNoise* noise = follow.noise();
    ASSERT_NE(noise, nullptr) << "the camera in view has a noise channel";
    EXPECT_EQ(noise->amplitudeGain, 0);

    ASSERT_TRUE(tap("MovementController", "OnClickKillEvent").ok);
    EXPECT_EQ(noise->amplitudeGain, 1);
    realSeconds(0.3);
    EXPECT_EQ(noise->amplitudeGain, 1);
    // A second tap 0.3 s on: the first one's reset still ends the shake.
    ASSERT_TRUE(tap("MovementController", "OnClickKillEvent").ok);
    bool moved = false;
    while (noise->amplitudeGain > 0 && world->time().unscaledTime < 10) {
        frames(1);
        moved = moved || (brain->output().position - follow.state().position).length() > 1e-3f;
    }
    EXPECT_TRUE(moved) << "the view shakes";
    EXPECT_EQ(noise->amplitudeGain, 0);
}

// Level 12 has two lasers: each beam's three bars, one translucent material,
// draw as one mesh (translucent draws are not instanced).
TEST_F(ShippedLevelPieces, ALasersBeamBarsDrawAsOneMeshWhereTheBarsWere) {
    startAtLevel(12);
    play();
    frames(1);
    for (const char* laser : {"Levels/Level12/Laser1", "Levels/Level12/Laser2"}) {
        SCOPED_TRACE(laser);
        Object& beam = find(std::string(laser) + "/Beam");
        for (const char* bar : {"Core", "Low", "High"})
            EXPECT_FALSE(find(std::string(laser) + "/Beam/" + bar).activeSelf()) << bar;
        auto* filter = beam.getComponent<MeshFilter>();
        auto* renderer = beam.getComponent<MeshRenderer>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(filter->sharedMesh(), nullptr);
        EXPECT_EQ(renderer->materials.size(), 1u);
        EXPECT_EQ(renderer->materials[0].name, "laser_beam");
        // The bars lie 0.35 above and below the core, each four units long.
        const Bounds b = filter->sharedMesh()->bounds();
        EXPECT_NEAR(b.min.x, -2, 1e-3);
        EXPECT_NEAR(b.max.x, 2, 1e-3);
        EXPECT_NEAR(b.min.y, -0.38f, 1e-3);
        EXPECT_NEAR(b.max.y, 0.38f, 1e-3);
    }
    // The arming cycle still scales the beam, now one mesh.
    Object& beam = find("Levels/Level12/Laser1/Beam");
    ASSERT_TRUE(until([&] { return beam.transform().localScale().y == 0; }, 3.5));
    ASSERT_TRUE(until([&] { return beam.transform().localScale().y == 1; }, 3.5));
}

}  // namespace
}  // namespace sl::game::test
