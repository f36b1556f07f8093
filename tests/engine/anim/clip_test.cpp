// Clips on their own: which events a step of playback crosses, track
// sampling, and refusal of bad clip files.
#include <gtest/gtest.h>

#include "engine/anim/anim_json.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/transform_track.h"

namespace sl {
namespace {

// Checks clips without a world or an animator: JSON text goes through the clip reader, and the
// resulting clip is asked directly for events, samples and times. The event tests compare the
// handlers crossed by a step, joined into one string, with the expected order. The file tests feed
// in bad content and look for the place and the reason in the error. The track list reader is also
// called by itself, where a refusal arrives as a ContentError and not as a null clip with an error
// text.
std::shared_ptr<AnimationClip> clipFrom(const std::string& text, std::string* error = nullptr) {
    // A local string receives the reader's message, so callers that expect success need not pass
    // one. On failure the returned pointer is null.
    std::string e;
    auto c = AnimationClip::fromJson("c", Json::parse(text), "c.clip.json", e);
    if (error)
        *error = e;
    return c;
}

// Handler names in the order eventsBetween delivers them, with a space between: "end a" means the
// end event came first. An empty string means the step crossed nothing.
std::string crossed(const AnimationClip& c, double from, double to) {
    std::vector<const AnimationEvent*> out;
    c.eventsBetween(from, to, out);
    std::string s;
    for (auto* e : out)
        s += (s.empty() ? "" : " ") + e->handler;
    return s;
}

TEST(ClipEvents, EachEventOncePerPassOfTheStep) {
    auto loop = clipFrom(R"({"length": 1, "loop": true, "events": [
        {"time": 0, "handler": "a"}, {"time": 0.5, "handler": "b"}, {"time": 1, "handler": "end"}]})");
    auto once = clipFrom(R"({"length": 1, "events": [
        {"time": 0, "handler": "a"}, {"time": 0.5, "handler": "b"}, {"time": 1, "handler": "end"}]})");
    // The cases below hold raw pointers, so both clips must exist and stay owned by these
    // variables until the loop is done.
    ASSERT_TRUE(loop && once);
    struct Case {
        const AnimationClip* clip;
        double from, to;
        const char* expect;
    };
    // Times are playback times that keep growing over the passes, not times within the clip. From
    // 0.1 to 2.6 the loop crosses 0.5 and 1, then 1, 1.5 and 2, then 2 and 2.5: a whole second is
    // both the end of one pass and the start of the next.
    const Case cases[] = {
        // The start of playback counts: an event at 0 fires on the first step.
        {loop.get(), 0, 0.25, "a"},
        {loop.get(), 0.25, 0.5, ""},  // [from, to): 0.5 belongs to the next step
        {loop.get(), 0.5, 0.75, "b"},
        // The wrap: the end of one pass and the start of the next.
        {loop.get(), 0.75, 1.25, "end a"},
        // A step spanning two and a half passes gives every pass its events once.
        {loop.get(), 0.1, 2.6, "b end a b end a b"},
        {loop.get(), 2.6, 2.9, ""},
        {loop.get(), 0.3, 0.3, ""},  // no time passes
        // A clip that does not loop has one pass; its end event fires once.
        {once.get(), 0, 0.6, "a b"},
        {once.get(), 0.6, 1.0, ""},
        {once.get(), 0.9, 5.0, "end"},
        {once.get(), 5.0, 9.0, ""},
        {once.get(), 0, 3.0, "a b end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(crossed(*c.clip, c.from, c.to), c.expect)
            << (c.clip->loop ? "loop " : "once ") << c.from << " -> " << c.to;
}

// A step of 100 s over a 0.001 s loop spans about 100000 passes. The upper bound follows the cap
// constant with two events to spare, and the lower bound shows that a capped step still delivers
// many passes.
TEST(ClipEvents, ATinyLoopIsCappedPerStep) {
    auto c =
        clipFrom(R"({"length": 0.001, "loop": true, "events": [{"time": 0, "handler": "t"}]})");
    ASSERT_TRUE(c);
    std::vector<const AnimationEvent*> out;
    c->eventsBetween(0, 100, out);
    EXPECT_LE(out.size(), static_cast<size_t>(AnimationClip::kMaxPassesPerStep) + 2);
    EXPECT_GT(out.size(), 100u);
}

// The keys lie at 0.5 and 1.5, so time 1.25 is three quarters of the way: 90 * 0.75 = 67.5, and
// likewise -7.5 and 15. Times 0 and 2 lie outside the keys and give the first and last values.
TEST(ClipTracks, SamplesLinearlyAndHoldsOutsideTheKeys) {
    auto c = clipFrom(R"({"length": 2, "tracks": [
        {"path": "Arm", "property": "rotation", "keys": [[0.5, 0, 0, 0], [1.5, 90, -10, 20]]}]})");
    ASSERT_TRUE(c);
    const auto& t = c->tracks[0];
    EXPECT_EQ(t.property, TrackProperty::Rotation);
    EXPECT_EQ(t.sample(0), Vec3(0, 0, 0));
    EXPECT_EQ(t.sample(1.0f), Vec3(45, -5, 10));
    EXPECT_EQ(t.sample(1.25f), Vec3(67.5f, -7.5f, 15));
    EXPECT_EQ(t.sample(2.0f), Vec3(90, -10, 20));
}

// For a length of 0.8, time 2.0 is two full passes and 0.4 into the third when looping. Without
// looping, the time is clamped to the range from 0 to 0.8.
TEST(ClipTracks, ClipTimeWrapsOrHolds) {
    auto loop = clipFrom(R"({"length": 0.8, "loop": true})");
    auto once = clipFrom(R"({"length": 0.8})");
    EXPECT_NEAR(loop->clipTime(2.0), 0.4f, 1e-5f);
    EXPECT_NEAR(once->clipTime(2.0), 0.8f, 1e-6f);
    EXPECT_EQ(once->clipTime(-1), 0.0f);
}

TEST(ClipFiles, BadContentIsRefusedWithItsPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Indexes in the expected places count from 0, so "/tracks/1" is the second track. Some
    // messages are only the beginning of the full text, which is enough because the check below
    // searches for a part.
    const Case cases[] = {
        {R"({"loop": true})", "/: missing 'length'"},
        {R"({"length": 0, "loop": true})", "/length: a looping clip needs a length above 0"},
        {R"({"length": 1, "speed": 2})", "/speed: unknown key 'speed'"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "colour", "keys": [[0, 1, 2, 3]]}]})",
         "/tracks/0/property: unknown property 'colour'"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "scale", "keys": []}]})",
         "/tracks/0/keys: expected a non-empty list"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "scale", "keys": [[0, 1, 2]]}]})",
         "/tracks/0/keys/0: expected a list of 4 numbers"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "scale", "keys": [[2, 1, 1, 1]]}]})",
         "/tracks/0/keys/0: key time 2"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "scale", "keys": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]})",
         "/tracks/0/keys/1: key times must not decrease"},
        {R"({"length": 1, "tracks": [{"path": "A", "property": "scale", "keys": [[0, 1, 1, 1]]},
                                     {"path": "A", "property": "scale", "keys": [[0, 1, 1, 1]]}]})",
         "/tracks/1: a second track"},
        {R"({"length": 1, "events": [{"time": 1.5, "handler": "hit"}]})",
         "/events/0/time: event time is outside the clip"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0: missing 'handler'"},
        {R"({"length": 1, "events": [{"time": 0.5, "handler": "hit", "arg": [1]}]})",
         "/events/0/arg: expected text"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(clipFrom(c.json, &error)) << c.json;
        // The error must hold the file name, the place and the reason in one unbroken piece.
        EXPECT_NE(error.find(std::string("c.clip.json: ") + c.message), std::string::npos)
            << "got: " << error;
    }
}

// The track list reader that clips and timelines share.
TEST(ClipFiles, TrackListsAreReadInOrderAndRefuseRepeats) {
    // The pair of path and property identifies a track: the first two differ in property, the
    // first and third in path, so all three may share a list.
    const std::string a = R"({"path": "A", "property": "scale", "keys": [[0, 1, 1, 1]]})";
    const std::string aPos = R"({"path": "A", "property": "position", "keys": [[0, 1, 1, 1]]})";
    const std::string b = R"({"path": "B", "property": "scale", "keys": [[0, 1, 1, 1]]})";
    {
        AssetReadContext ctx;
        ctx.push("clip");
        // A missing "tracks" key means no tracks, while a "tracks" value that is not a list is
        // refused further down.
        EXPECT_TRUE(TransformTrack::readTracks(Json::parse("{}"), 1, ctx).empty());
        auto tracks = TransformTrack::readTracks(
            Json::parse(R"({"tracks": [)" + a + "," + aPos + "," + b + "]}"), 1, ctx);
        ASSERT_EQ(tracks.size(), 3u);
        EXPECT_EQ(tracks[0].property, TrackProperty::Scale);
        EXPECT_EQ(tracks[1].property, TrackProperty::Position);
        EXPECT_EQ(tracks[2].path, "B");
        // The reader leaves the place in the file where it found it.
        EXPECT_EQ(ctx.jsonPath(), "/clip");
    }
    struct Case {
        std::string json, path, message;
    };
    // In the second case the repeat is not next to its twin, and the place names the later of the
    // two, at index 2.
    const Case cases[] = {
        {R"({"tracks": {}})", "/tracks", "expected a list of tracks"},
        {R"({"tracks": [)" + a + "," + b + "," + a + "]}", "/tracks/2",
         "a second track for the same path and property"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty context, so the expected paths begin at the root with no
        // "/clip" in front.
        AssetReadContext ctx;
        try {
            (void)TransformTrack::readTracks(Json::parse(c.json), 1, ctx);
            // Reached only when the reader returns without throwing. An exception of another type
            // is not caught here and fails the test through the framework.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.path, c.path) << c.json;
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

// The file lists the later event first, so the order checked here comes from sorting by time. The
// number 3 and the value true arrive as the texts "3" and "true".
TEST(ClipFiles, EventArgumentsBecomeTextAndEventsAreSorted) {
    auto c = clipFrom(R"({"length": 1, "events": [
        {"time": 0.9, "handler": "late", "arg": 3}, {"time": 0.1, "handler": "early", "arg": true}]})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->events.size(), 2u);
    EXPECT_EQ(c->events[0].handler, "early");
    EXPECT_EQ(c->events[0].arg, "true");
    EXPECT_EQ(c->events[1].arg, "3");
}

}  // namespace
}  // namespace sl
