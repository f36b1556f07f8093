// The chapter key display: which slots are full, which one fills, on real time.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/level/game_control.h"
#include "game/level_objects/keys_component.h"
#include "tests/game/level_objects/objects_world.h"

namespace sl::game::test {
namespace {

class KeysFixture : public ObjectsWorld {
protected:
    /// A display of `slots` key pictures for level `index`, opened on a
    /// paused screen (the loss and win panels freeze the game first).
    KeysComponent& display(int index, int slots, bool bonus = false) {
        Object& level = object("GameControl");
        level.setActive(false);  // only its record values are read
        auto& gc = level.addComponent<GameControl>();
        gc.LevelIndex = index;
        gc.LevelBonuse = bonus;

        Object& panel = object("Keys");
        panel.setActive(false);
        auto& keys = panel.addComponent<KeysComponent>();
        keys.gameControl = &gc;
        keys.audio = &sound(panel);
        for (int i = 0; i < slots; ++i) {
            Object& slot = object("Key" + std::to_string(i), {}, &panel);
            auto& image = slot.addComponent<Image>();
            image.setFillAmount(i == 1 ? 0.6f : 1.0f);  // a slot left part-filled
            keys.AmountImage.push_back(&image);
        }
        world->setTimeScale(0);
        panel.setActive(true);
        return keys;
    }
    Image& slot(KeysComponent& keys, int i) { return *keys.AmountImage[static_cast<size_t>(i)]; }
    bool shown(KeysComponent& keys, int i) { return slot(keys, i).object().activeSelf(); }
    void realSeconds(double s) {
        const double end = world->time().unscaledTime + s - 1e-9;
        while (world->time().unscaledTime < end)
            world->advance(kDt);
    }
};

TEST_F(KeysFixture, TheSecondLevelOfAChapterFillsItsKeyOnAPausedScreen) {
    KeysComponent& keys = display(7, 5);
    PlayCounter plays(*keys.audio);
    EXPECT_EQ(keys.ActiveKey, 2);
    EXPECT_TRUE(shown(keys, 0));
    EXPECT_FLOAT_EQ(slot(keys, 0).fillAmount(), 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(shown(keys, i)) << "slot " << i;

    realSeconds(0.1);
    frames(1);
    plays.sample();
    EXPECT_TRUE(shown(keys, 1));
    EXPECT_EQ(plays.plays, 1);
    EXPECT_LT(slot(keys, 1).fillAmount(), 0.1f) << "the new key starts empty";

    // Steps of 0.05, at most one per 0.02 s (a wait never ends inside a frame),
    // until it is full.
    float last = slot(keys, 1).fillAmount();
    const double began = world->time().unscaledTime;
    while (slot(keys, 1).fillAmount() < 1 && world->time().unscaledTime - began < 2) {
        frames(1);
        const float now = slot(keys, 1).fillAmount();
        EXPECT_GE(now, last);
        EXPECT_LE(now - last, 0.05f + 1e-5f);
        last = now;
    }
    EXPECT_FLOAT_EQ(slot(keys, 1).fillAmount(), 1);
    EXPECT_GE(world->time().unscaledTime - began, 0.4 - 1e-6);
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(shown(keys, i)) << "slot " << i;
    EXPECT_EQ(world->time().time, 0) << "all of it ran with the game paused";
}

TEST_F(KeysFixture, TheLastLevelOfAChapterShowsNoKey) {
    KeysComponent& keys = display(10, 5);
    PlayCounter plays(*keys.audio);
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        plays.sample();
    }
    EXPECT_EQ(keys.ActiveKey, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shown(keys, i)) << "slot " << i;
    EXPECT_EQ(plays.plays, 0);
}

TEST_F(KeysFixture, AKeyPastTheAuthoredSlotsFillsNothing) {
    KeysComponent& keys = display(4, 2);  // key 4 of a display with two slots
    realSeconds(1);
    EXPECT_EQ(keys.ActiveKey, 4);
    EXPECT_TRUE(shown(keys, 0));
    EXPECT_TRUE(shown(keys, 1));
    EXPECT_FLOAT_EQ(slot(keys, 1).fillAmount(), 1);
}

TEST_F(KeysFixture, ABonusLevelHasNoKeyDisplay) {
    KeysComponent& keys = display(7, 5, true);
    EXPECT_FALSE(keys.object().activeSelf());
}

}  // namespace
}  // namespace sl::game::test
