// The advert behaviour settings: what parses, what is refused and why.
#include <gtest/gtest.h>

#include "engine/ads/ads_behaviour.h"

namespace sl {
namespace {

// Tests the text form of the advert settings: comma-separated key=value entries parsed into an
// AdsBehaviour, printed back, or merged into an existing one by apply. Parsing and printing are
// checked against each other, refusals against their messages, and a refused merge against the
// state before it.
TEST(AdsBehaviour, SettingsParseAndPrintBack) {
    struct Case {
        const char* settings;
        const char* expect;
    };
    // Keys left out print their defaults, and the printed order is fixed whatever the input order.
    // Blanks around keys and values are dropped, and a repeated key keeps its last value:
    // outcome=fail, then outcome=reward, gives reward.
    const Case cases[] = {
        {"", "rewarded=mix,interstitial=mix,outcome=mix,order=reward-first,duration=0"},
        {"rewarded=ready",
         "rewarded=ready,interstitial=mix,outcome=mix,order=reward-first,duration=0"},
        {" rewarded = none , interstitial=ready,outcome=close,order=close-first,duration=2.5 ",
         "rewarded=none,interstitial=ready,outcome=close,order=close-first,duration=2.5"},
        {"outcome=fail,outcome=reward",
         "rewarded=mix,interstitial=mix,outcome=reward,order=reward-first,duration=0"},
        {"duration=0.25,interstitial=none",
         "rewarded=mix,interstitial=none,outcome=mix,order=reward-first,duration=0.25"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto b = AdsBehaviour::parse(c.settings, &error);
        ASSERT_TRUE(b) << c.settings << ": " << error;
        EXPECT_EQ(b->toString(), c.expect);
        EXPECT_EQ(AdsBehaviour::parse(b->toString()), b);  // round trip
    }
}

TEST(AdsBehaviour, BadSettingsAreRefusedWithAMessage) {
    struct Case {
        const char* settings;
        const char* message;
    };
    // Keys are case-sensitive, so `Rewarded` is unknown. A trailing comma counts as an empty entry
    // just as a doubled one does, and a number must use up its whole value, which rules out `2s`.
    const Case cases[] = {
        {"rewarded=maybe", "ads: bad value 'maybe' for rewarded (ready|none|mix)"},
        {"colour=red",
         "ads: unknown key 'colour' (keys: rewarded, interstitial, outcome, order, duration)"},
        {"rewarded", "ads: 'rewarded' needs a value"},
        {"outcome=", "ads: bad value '' for outcome (reward|close|fail|mix)"},
        {"order=first", "ads: bad value 'first' for order (reward-first|close-first)"},
        {"duration=-1", "ads: bad value '-1' for duration (seconds, 0 or more)"},
        {"duration=2s", "ads: bad value '2s' for duration"},
        {"duration=nan", "ads: bad value 'nan' for duration"},
        {"rewarded=ready,,outcome=close", "ads: empty entry"},
        {"rewarded=ready,", "ads: empty entry"},
        {"Rewarded=ready", "ads: unknown key 'Rewarded'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AdsBehaviour::parse(c.settings, &error)) << c.settings;
        // Finding the message at position 0 makes this a prefix test, so a case may leave out the
        // end of a long message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.settings << " gave: " << error;
    }
}

TEST(AdsBehaviour, ApplyMergesAndAFailedApplyChangesNothing) {
    auto b = AdsBehaviour::parse("rewarded=none,duration=3");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->apply("outcome=close"));
    // Only `outcome` was named in the apply; `rewarded` and `duration` still hold what parse gave
    // them.
    EXPECT_EQ(b->rewarded, AdsBehaviour::Availability::None);
    EXPECT_EQ(b->outcome, AdsBehaviour::Outcome::Close);
    EXPECT_FLOAT_EQ(b->duration, 3);
    AdsBehaviour before = *b;
    std::string error;
    // The first entry is valid and the second is not: the good one must not stick when a later one
    // fails.
    EXPECT_FALSE(b->apply("rewarded=ready,order=sideways", &error));
    EXPECT_EQ(*b, before);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sl
