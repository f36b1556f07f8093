// The loss panel's animation: it moves while the game stands still.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/player/loose_controller.h"
#include "game/player/player_death.h"
#include "tests/game/player/player_fixture.h"

namespace sl::game::test {
namespace {

// Runs the loss panel and its looping pictures with the time scale at 0, the state in which they
// are shown. Game time then stands still, so realSeconds() steps the world until the unscaled
// clock has moved far enough. root() makes the panels inactive, which lets a test fill in every
// field before switching the panel on starts its behaviour.
class LossPanelFixture : public PlayerFixture {
protected:
    void realSeconds(double s) {
        // The small allowance keeps rounding in the summed frame times from costing one extra
        // frame.
        const double end = world.time().unscaledTime + s - 1e-9;
        // A loop on game time would never end here, because that clock stays at 0.
        while (world.time().unscaledTime < end)
            world.advance(kDt);
    }
    Object& root(const std::string& name, bool active = true) {
        auto o = world.createDetached(name);
        o->setActive(active);
        return world.attachRoot(std::move(o));
    }
};

TEST_F(LossPanelFixture, TheModelTumblesAndTheBackdropDriftsAtTimeScaleZero) {
    Object& cam = root("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sl::Camera>();
    auto& brain = cam.addComponent<CameraBrain>();
    Object& panel = root("LoosePanel", false);
    // The panel is turned so that its own axes differ from the world's; the drift and the pull
    // below are checked in local coordinates.
    panel.transform().setEulerAngles({0, 30, 0});
    Object& model = panel.addChild(world.createDetached("Model"));
    model.transform().setLocalPosition({3, 1, 2});
    Object& near = panel.addChild(world.createDetached("Backdrop1"));
    // One frame's drift of 0.01 takes this to 15.225, past the right-hand limit, so it reappears
    // at -15.22.
    near.transform().setLocalPosition({15.215f, 4, 5});
    Object& far = panel.addChild(world.createDetached("Backdrop2"));
    far.transform().setLocalPosition({-2, 4, 5});
    auto& loose = panel.addComponent<LooseController>();
    loose.Player = &model.transform();
    loose.sprites = {&near.transform(), &far.transform()};
    world.setTimeScale(0);
    frames(1);

    panel.setActive(true);
    // Checked before any frame runs, so enabling the panel is what makes camera changes instant.
    EXPECT_FLOAT_EQ(brain.defaultBlendTime, 0);
    frames(1);
    EXPECT_FLOAT_EQ(near.transform().localPosition().x, -15.22f)
        << "15.225 wraps in the same frame";
    EXPECT_EQ(near.transform().localPosition().y, 4);
    // The other backdrop is far from the limit and just drifts: -2 + 0.01 = -1.99.
    EXPECT_NEAR(far.transform().localPosition().x, -1.99f, 1e-5);

    // Including the frame above, a little over 0.55 s of real time has passed, and the tumbling
    // has not begun. The next 0.1 s crosses its delay.
    realSeconds(0.55);
    EXPECT_FALSE(loose.canRotate);
    EXPECT_FLOAT_EQ(model.transform().localPosition().x, 3);
    realSeconds(0.1);
    EXPECT_TRUE(loose.canRotate);
    const Vec3 before = model.transform().localPosition();
    const Quat turned = model.transform().localRotation();
    frames(1);
    const Vec3 after = model.transform().localPosition();
    // Each frame keeps 98 % of x, so 3 becomes 2.94, while y and z stay as they were.
    EXPECT_NEAR(after.x, before.x * 0.98f, 1e-5);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    // Compares where the model's up direction points before and after. A gap of 0.02 between unit
    // vectors is a turn of about 1.15 degrees.
    EXPECT_GT((model.transform().localRotation() * Vec3::up() - turned * Vec3::up()).length(),
              0.02f);
    EXPECT_EQ(world.time().time, 0);
}

TEST_F(LossPanelFixture, ThePicturesLoopOnRealTimeWithoutAnExtraPause) {
    Object& panel = root("Death", false);
    auto& image = panel.addComponent<Image>();
    auto& death = panel.addComponent<PlayerDeath>();
    death.img = &image;
    death.time = 0.1f;
    for (const char* name : {"a", "b", "c"}) {
        AssetRef<Sprite> s;
        // The sprites are blank; the test follows the pictures by the name in the reference.
        s.asset = std::make_shared<Sprite>();
        s.name = name;
        death.deathsprites.push_back(s);
    }
    world.setTimeScale(0);
    panel.setActive(true);
    // Empty at first, so the first picture counts as a change and gets the starting time.
    std::string shown;
    std::vector<std::pair<std::string, double>> changes;
    for (int i = 0; i < 60; ++i) {
        if (image.sprite.name != shown) {
            shown = image.sprite.name;
            changes.emplace_back(shown, world.time().unscaledTime);
        }
        frames(1);
    }
    ASSERT_GE(changes.size(), 7u);
    // Two full rounds and the start of a third, so the step from c back to a is timed twice.
    const std::vector<std::string> order{"a", "b", "c", "a", "b", "c", "a"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(changes[i].first, order[i]) << i;
        if (i > 0) {
            // A picture can change only on a frame, so an interval may be off by one frame of 1/60
            // s, with 1 % to spare for rounding.
            EXPECT_NEAR(changes[i].second - changes[i - 1].second, 0.1, 1.01 / 60) << i;
        }
    }
}

TEST_F(LossPanelFixture, AnEmptyPictureListShowsNothingAndDoesNotHang) {
    Object& panel = root("Death", false);
    auto& image = panel.addComponent<Image>();
    auto& death = panel.addComponent<PlayerDeath>();
    death.img = &image;
    death.time = 0;
    panel.setActive(true);  // would never return if the loop ran
    frames(3);
    EXPECT_EQ(image.sprite.name, "");
}

}  // namespace
}  // namespace sl::game::test
