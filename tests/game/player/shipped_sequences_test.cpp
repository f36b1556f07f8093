// The player's authored sequences as the shipped levels play them: the
// knocked-about timeline when a spinner catches him, and the loss panel's
// tumbling model, drifting backdrop and picture loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/timeline_player.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/input_system.h"
#include "engine/ui/image.h"
#include "game/player/loose_controller.h"
#include "game/player/player_movement.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

// Plays whole shipped levels and watches two authored sequences over time, sampling objects found
// by their scene paths, so renaming one of those objects breaks the lookups. The first test holds
// the stick until a spinner catches the player, then follows the timeline, the stars and the lost
// controls until he is free. The second brings on a loss and checks the stage's model, backdrop,
// pictures and camera while game time stands still. Both therefore depend on the order in which
// the flow is driven: start a level, play, then wait for the event.
constexpr const char* kStage = "GameControl/Canvas/LoosePanel/Stage";

class ShippedSequences : public FlowWorld {
protected:
    // The unscaled clock runs on even when the time scale is 0.
    double now() const { return world->time().unscaledTime; }
};

// Level 18 puts a spinner straight north of the start: walking at it.
TEST_F(ShippedSequences, ASpinnerHitPlaysTheKnockedAboutTimelineWhileTheControlsAreGone) {
    startAtLevel(18);
    play();
    Object& player = find("Player");
    auto* movement = player.getComponent<PlayerMovement>();
    auto* timeline = player.getComponent<TimelinePlayer>();
    ASSERT_NE(timeline, nullptr);
    // The movement component must point at this very timeline; another one could play without the
    // checks below noticing it.
    ASSERT_EQ(movement->Brawling.get(), timeline) << "the shipped player's timeline is set";
    ASSERT_TRUE(timeline->timeline);
    EXPECT_NEAR(timeline->duration(), 2.0, 1e-6) << "as long as the spinner holds him";
    EXPECT_FALSE(active("Player/Stars"));

    // The stick stays held right through the hit until the end of the test, so the player has
    // input he must ignore while he is caught.
    world->system<InputSystem>()->holdStick({0, 1});
    ASSERT_TRUE(until([&] { return timeline->isPlaying(); }, 8)) << "never reached the spinner";
    const double caught = now();
    const Vec3 at = player.transform().position();
    EXPECT_FALSE(movement->enabled()) << "no control while knocked about";
    // Knocked back off his feet and hopping, the stars circling his head.
    Transform& model = find("Player/Model").transform();
    Transform& stars = find("Player/Stars").transform();
    // Both extremes start at 0, the model's resting offset, so they record how far it rises and
    // how far it goes behind him (negative z).
    float highest = 0, furthestBack = 0;
    std::vector<float> starTurns;
    // Sampling stops 0.2 s before the 2 s hold ends, so that no sample lands on the moment of
    // release.
    while (now() - caught < 1.8) {
        EXPECT_TRUE(timeline->isPlaying()) << "at " << now() - caught;
        EXPECT_TRUE(active("Player/Stars")) << "at " << now() - caught;
        EXPECT_FALSE(movement->enabled()) << "at " << now() - caught;
        highest = std::max(highest, model.localPosition().y);
        furthestBack = std::min(furthestBack, model.localPosition().z);
        starTurns.push_back(stars.localEulerAngles().y);
        frames(3);
    }
    EXPECT_GT(highest, 0.3f);
    EXPECT_LT(furthestBack, -0.5f);
    // A full turn ends near the angle it began at, so the spread between the smallest and largest
    // sample is used instead of last minus first.
    std::sort(starTurns.begin(), starTurns.end());
    EXPECT_GT(starTurns.back() - starTurns.front(), 180.0f) << "the stars go round";
    const Vec3 gone = player.transform().position();
    EXPECT_GT(Vec3(gone.x - at.x, 0, gone.z - at.z).length(), 3.0f) << "knocked away";

    // The loop leaves at about 1.8 s, so this waits until 2.3 s at the latest; the next check
    // narrows the release to 2.0 give or take 0.1.
    ASSERT_TRUE(until([&] { return movement->enabled(); }, 0.5));
    EXPECT_NEAR(now() - caught, 2.0, 0.1);
    frames(2);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FALSE(active("Player/Stars"));
    // The model's own offset is back to zero, so he stands at the place the root was pushed to.
    EXPECT_LT(model.localPosition().length(), 1e-4f) << "back on his feet where he stands";
    world->system<InputSystem>()->releaseStick();
}

TEST_F(ShippedSequences, ALossShowsTheTumblingModelOverTheDriftingBackdropAndThePictureLoop) {
    start();
    toLevelScene();
    play();
    beSeen();
    ASSERT_TRUE(until([&] { return active(kStage); }, 1));
    // Game time is stopped from here on, so the waits below count real seconds or frames.
    EXPECT_EQ(world->time().timeScale, 0.0f);
    auto* stage = find(kStage).getComponent<LooseController>();
    ASSERT_NE(stage, nullptr);
    // The field stays in view a moment before the stage's camera takes it.
    frames(1);
    auto* brain = find("Main Camera").getComponent<CameraBrain>();
    ASSERT_NE(brain->activeCamera(), nullptr);
    const Object& stageCamera = find(std::string(kStage) + "/Camera");
    // Comparing object addresses tells which camera has the view; at this point it must not be the
    // stage's.
    EXPECT_NE(&brain->activeCamera()->object(), &stageCamera);

    Transform& model = find(std::string(kStage) + "/Model").transform();
    Transform& strip = find(std::string(kStage) + "/Backdrop/Strip0").transform();
    const float stripX = strip.localPosition().x;
    const float modelX = model.localPosition().x;
    EXPECT_FALSE(stage->canRotate);
    // Half a second stays short of the 0.6 s delay: the model must still be at rest while the
    // strip has already moved.
    realSeconds(0.5);
    EXPECT_FALSE(stage->canRotate);
    EXPECT_EQ(model.localPosition().x, modelX) << "still until 0.6 s of real time";
    EXPECT_GT(strip.localPosition().x, stripX + 0.2f) << "the backdrop drifts from the start";

    auto* picture = find("GameControl/Canvas/LoosePanel/Pictures").getComponent<Image>();
    // The list starts with the picture on show and grows only when the name changes, so it holds
    // the order of the loop and not one entry per frame.
    std::vector<std::string> shown{picture->sprite.name};
    const Quat before = model.localRotation();
    // These 90 frames are 1.5 s, and 1.5 / 0.12 = 12.5 picture changes. The 9 names demanded below
    // are two rounds of four and one more.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        if (picture->sprite.name != shown.back())
            shown.push_back(picture->sprite.name);
    }
    EXPECT_TRUE(stage->canRotate);
    EXPECT_EQ(world->time().timeScale, 0.0f) << "all of it while the game stands still";
    // Absolute values make this hold whichever side the model starts from.
    EXPECT_LT(std::abs(model.localPosition().x), std::abs(modelX) * 0.5f) << "drifts to the centre";
    const Quat after = model.localRotation();
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same turn. Below 0.9 means more than about 52
    // degrees.
    EXPECT_LT(
        std::abs(before.x * after.x + before.y * after.y + before.z * after.z + before.w * after.w),
        0.9f)
        << "tumbles";
    // The panel has come in: the stage's camera has the view, by a cut.
    EXPECT_EQ(&brain->activeCamera()->object(), &stageCamera);
    EXPECT_FALSE(brain->isBlending());
    // 1.5 s at 0.12 s a picture: the loop comes round more than once, in order.
    ASSERT_GE(shown.size(), 9u);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // The last character of a name is its place in the loop, so after 3 comes (3 + 1) % 4 = 0.
        // This works while the names end in a single digit from 0 to 3.
        const int a = shown[i - 1].back() - '0', b = shown[i].back() - '0';
        EXPECT_EQ(b, (a + 1) % 4) << shown[i - 1] << " then " << shown[i];
    }
}

}  // namespace
}  // namespace sl::game::test
