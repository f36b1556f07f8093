// The timeline player: posing children at keyframes, its wrap modes,
// activation tracks, and putting things back when it stops.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/anim/anim_fixture.h"

namespace sl::test {
namespace {

// Plays small JSON timelines on a freshly built object tree and compares the pose of the children
// with values worked out from the keys. timelineFrom() parses the asset, card() builds the tree
// and its player, and frames(n, dt) from the fixture moves the world on by n steps of dt. After
// each step the tests look the children up again by name under the player, so they see what the
// player left on the objects themselves. A player has to be started, by play() or by activation
// with playOnAwake set, before frames move it.
class TimelineTest : public AnimFixture {
protected:
    std::shared_ptr<TimelineAsset> timelineFrom(const std::string& text) {
        std::string error;
        auto t = TimelineAsset::fromJson("t", Json::parse(text), "t.timeline.json", error);
        // A failed parse is recorded with the loader's message but does not end the test, so the
        // caller then gets an empty pointer.
        EXPECT_TRUE(t) << error;
        return t;
    }

    // Card / {Face, Sparkle (inactive)} with a player on Card.
    TimelinePlayer& card(std::shared_ptr<TimelineAsset> t, TimelineWrap wrap) {
        Object& c = world.createObject("Card");
        // The z of 5 differs from every key in kShake, so a restored position can be told from one
        // posed by the timeline.
        c.addChild(world.createDetached("Face")).transform().setLocalPosition({0, 0, 5});
        c.addChild(world.createDetached("Sparkle")).setActive(false);
        auto& p = c.addComponent<TimelinePlayer>();
        p.timeline = {std::move(t), "t"};
        p.wrapMode = wrap;
        return p;
    }

    // Both lookups dereference the result of find() directly, so they may be used just on a player
    // whose object has these children.
    Transform& face(TimelinePlayer& p) { return *p.transform().find("Face"); }
    Object& sparkle(TimelinePlayer& p) { return p.transform().find("Sparkle")->object(); }
};

// A key is time followed by x, y, z. Face goes out to x = 2 at 0.5 s and is back at 0 by 1 s;
// Sparkle is on from 0.25 s to 0.75 s.
constexpr const char* kShake = R"({"duration": 1,
  "tracks": [{"path": "Face", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 2, 0, 0], [1, 0, 0, 0]]}],
  "activation": [{"path": "Sparkle", "ranges": [[0.25, 0.75]]}]})";

TEST_F(TimelineTest, PositionsAChildAtAKeyframeAndBetween) {
    auto& p = card(timelineFrom(kShake), TimelineWrap::Hold);
    EXPECT_FALSE(p.isPlaying());
    p.play();
    // play() applies the pose at time 0 at once: z is already 0 instead of 5 though no frame has
    // run.
    EXPECT_EQ(face(p).localPosition(), Vec3(0, 0, 0));
    frames(2, 0.25f);
    EXPECT_EQ(face(p).localPosition(), Vec3(2, 0, 0));  // the 0.5 s key
    // Time is now 0.625, a quarter of the way from the key at 0.5 to the one at 1, so x is 2 - 2 *
    // 0.25 = 1.5.
    frames(1, 0.125f);
    EXPECT_EQ(face(p).localPosition(), Vec3(1.5f, 0, 0));
    // Setting the time poses the child without waiting for a frame, and may go backwards: 0.25 is
    // halfway to the first peak.
    p.setTime(0.25);
    EXPECT_EQ(face(p).localPosition(), Vec3(1, 0, 0));
}

TEST_F(TimelineTest, ActivationTracksSwitchChildrenInTheirSpans) {
    auto& p = card(timelineFrom(kShake), TimelineWrap::Hold);
    p.play();
    std::vector<bool> seen;
    for (int i = 0; i < 5; ++i) {
        // Sampled before each step, so the five readings are at 0, 0.25, 0.5, 0.75 and 1 s. On at
        // 0.25 and off at 0.75 means that a span includes its start but not its end.
        seen.push_back(sparkle(p).activeSelf());
        frames(1, 0.25f);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false}));
}

TEST_F(TimelineTest, WrapModes) {
    struct Case {
        TimelineWrap wrap;
        bool playingAfter;
        Vec3 faceAfter;
        double timeAfter;
    };
    // 1.25 s into a 1 s timeline.
    const Case cases[] = {
        {TimelineWrap::Hold, true, {0, 0, 0}, 1.0},
        {TimelineWrap::Loop, true, {1, 0, 0}, 0.25},
        {TimelineWrap::None, false, {0, 0, 5}, 0.0},  // stopped: back to the pose before playing
    };
    for (const auto& c : cases) {
        auto& p = card(timelineFrom(kShake), c.wrap);
        p.play();
        // Hold clamps the time to 1 and still counts as playing. Loop wraps 1.25 to 0.25, where x
        // is halfway to 2.
        frames(5, 0.25f);
        EXPECT_EQ(p.isPlaying(), c.playingAfter) << static_cast<int>(c.wrap);
        EXPECT_EQ(face(p).localPosition(), c.faceAfter) << static_cast<int>(c.wrap);
        EXPECT_DOUBLE_EQ(p.time(), c.timeAfter) << static_cast<int>(c.wrap);
        // The next case creates another Card, so this one is destroyed first; the zero-length
        // frame runs the world without moving time.
        world.destroy(p.object());
        frames(1, 0);
    }
}

TEST_F(TimelineTest, StopPutsChildrenBackAsTheyWere) {
    auto& p = card(timelineFrom(R"({"duration": 1,
      "tracks": [{"path": "Face", "property": "scale", "keys": [[0, 3, 3, 3]]}],
      "activation": [{"path": "Sparkle", "ranges": [[0, 1]]}]})"),
                   TimelineWrap::Hold);
    // With a single key the value holds over the whole timeline, so at 0.5 s the scale is still 3.
    p.play();
    frames(1, 0.5f);
    EXPECT_EQ(face(p).localScale(), Vec3(3, 3, 3));
    EXPECT_TRUE(sparkle(p).activeSelf());
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(face(p).localScale(), Vec3(1, 1, 1));
    // Position has no track in this timeline and must come through both playing and stopping
    // unchanged.
    EXPECT_EQ(face(p).localPosition(), Vec3(0, 0, 5));
    EXPECT_FALSE(sparkle(p).activeSelf());
    // Playing again starts over.
    p.play();
    frames(1, 0.25f);
    EXPECT_DOUBLE_EQ(p.time(), 0.25);
    EXPECT_TRUE(sparkle(p).activeSelf());
}

TEST_F(TimelineTest, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
    auto& scaled = card(timelineFrom(kShake), TimelineWrap::Hold);
    auto& real = card(timelineFrom(kShake), TimelineWrap::Hold);
    real.unscaledTime = true;
    scaled.play();
    real.play();
    // At time scale 0 two frames add nothing to the scaled player, while the unscaled one still
    // gains 2 * 0.25 s.
    world.setTimeScale(0);
    frames(2, 0.25f);
    EXPECT_DOUBLE_EQ(scaled.time(), 0.0);
    EXPECT_DOUBLE_EQ(real.time(), 0.5);
}

TEST_F(TimelineTest, PlayOnAwakeAndTheShippedTumble) {
    Object& player = world.createObject("Player");
    // The object stays inactive until the player is fully set up, because playOnAwake takes effect
    // on activation and needs the timeline by then.
    player.setActive(false);
    Object& model = player.addChild(world.createDetached("Model"));
    player.addChild(world.createDetached("Stars")).setActive(false);
    auto& p = player.addComponent<TimelinePlayer>();
    std::string error;
    p.timeline = {world.assets().get<TimelineAsset>("tumble", &error), "tumble"};
    ASSERT_TRUE(p.timeline) << error;
    p.playOnAwake = true;
    p.wrapMode = TimelineWrap::None;
    player.setActive(true);
    EXPECT_TRUE(p.isPlaying());
    frames(9, 1.0f / 30);  // 0.3 s: half a turn of the spin, at the top of the first hop
    EXPECT_TRUE(player.transform().find("Stars")->object().activeSelf());
    EXPECT_NEAR(model.transform().localEulerAngles().y, 180, 1.0f);
    EXPECT_NEAR(model.transform().localPosition().y, 0.6f, 0.01f);
    // Together with the first 9 this makes 54 frames, or 1.8 s, which is past the end, so the None
    // wrap stops the player and restores the pose.
    frames(45, 1.0f / 30);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(player.transform().find("Stars")->object().activeSelf());
    EXPECT_EQ(model.transform().localRotation(), Quat::identity());
}

TEST_F(TimelineTest, BadTimelinesAndMissingTargets) {
    std::string error;
    EXPECT_FALSE(TimelineAsset::fromJson(
        "t", Json::parse(R"({"duration": 1, "activation": [{"path": "", "ranges": []}]})"),
        "t.timeline.json", error));
    EXPECT_NE(error.find("/activation/0/path: expected a non-empty string"), std::string::npos)
        << error;
    EXPECT_FALSE(TimelineAsset::fromJson(
        "t", Json::parse(R"({"duration": 1, "activation": [{"path": "A", "ranges": [[0.5, 2]]}]})"),
        "t.timeline.json", error));
    EXPECT_NE(error.find("/activation/0/ranges/0: expected 0 <= start <= end <= duration"),
              std::string::npos)
        << error;
    EXPECT_FALSE(TimelineAsset::fromJson("t", Json::parse(R"({"duration": 0})"), "t", error));

    Object& o = world.createObject("Lone");
    auto& p = o.addComponent<TimelinePlayer>();
    LogCapture log;
    p.play();
    EXPECT_FALSE(p.isPlaying());
    // Lone has no children, yet the timeline still plays: missing targets are reported in the log
    // and do not stop the player.
    p.timeline = {timelineFrom(kShake), "t"};
    p.play();
    EXPECT_TRUE(p.isPlaying());
    frames(3);
    EXPECT_TRUE(log.contains("TimelinePlayer on 'Lone': no timeline to play"));
    EXPECT_TRUE(log.contains("no child 'Face' under 'Lone'"));
    EXPECT_TRUE(log.contains("no child 'Sparkle' to switch"));
}

}  // namespace
}  // namespace sl::test
