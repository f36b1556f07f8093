// Parsing the advert simulator's behaviour settings.
#include "engine/ads/ads_behaviour.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sl {

namespace {

// Turns a line such as "outcome=close,duration=2.5" into advert settings and back into text.
// AdsBehaviour::apply cuts the line at commas, trims each entry, splits it at the first equals
// sign and checks the value for its key, building the result in a copy. parse is apply on a
// default object, and toString writes every key with the same words that apply reads. The words
// are therefore spelled out in both directions and must be changed together.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Built by appending: GCC 12 warns falsely about "text" + std::string(...).
std::string quoted(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 2);
    r.append("'").append(s).append("'");
    return r;
}

// Shown in error messages only; a key added to apply has to be added here by hand.
constexpr const char* kKeys = "rewarded, interstitial, outcome, order, duration";

// Matches whole lower-case words; on any other text it returns false and leaves out unchanged.
bool parseAvailability(std::string_view v, AdsBehaviour::Availability& out) {
    if (v == "ready")
        out = AdsBehaviour::Availability::Ready;
    else if (v == "none")
        out = AdsBehaviour::Availability::None;
    else if (v == "mix")
        out = AdsBehaviour::Availability::Mix;
    else
        return false;
    return true;
}

const char* availabilityName(AdsBehaviour::Availability a) {
    switch (a) {
        case AdsBehaviour::Availability::Ready:
            return "ready";
        case AdsBehaviour::Availability::None:
            return "none";
        case AdsBehaviour::Availability::Mix:
            // Leaves the switch for the return below it, which gives the function a result for
            // every value.
            break;
    }
    return "mix";
}

const char* outcomeName(AdsBehaviour::Outcome o) {
    switch (o) {
        case AdsBehaviour::Outcome::Reward:
            return "reward";
        case AdsBehaviour::Outcome::Close:
            return "close";
        case AdsBehaviour::Outcome::Fail:
            return "fail";
        case AdsBehaviour::Outcome::Mix:
            break;
    }
    return "mix";
}

}  // namespace

// All or nothing: entries go into a copy that replaces *this only after the last one has passed.
// "outcome=close,order=x" fails and leaves the outcome as it was. Keys not named keep their
// present values, and a key given twice takes the last one.
bool AdsBehaviour::apply(std::string_view settings, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "ads: " + why;
        return false;
    };
    AdsBehaviour next = *this;
    settings = trim(settings);
    // Blank settings count as success and change nothing.
    if (settings.empty()) {
        return true;
    }
    size_t start = 0;
    // The test is <= so that a trailing comma is caught: "order=reward-first," has 19 characters,
    // the next start is 19, and the empty entry there is refused.
    while (start <= settings.size()) {
        size_t comma = settings.find(',', start);
        std::string_view item = trim(settings.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (item.empty())
            return fail("empty entry in " + quoted(settings));
        size_t eq = item.find('=');
        // Without an equals sign eq is npos and the key is the whole item; the next test then
        // refuses it.
        std::string_view key = trim(item.substr(0, eq));
        if (eq == std::string_view::npos)
            return fail(quoted(item) + " needs a value (key=value; keys: " + kKeys + ")");
        std::string_view value = trim(item.substr(eq + 1));
        auto badValue = [&](const char* allowed) {
            return fail("bad value " + quoted(value) + " for " + std::string(key) + " (" + allowed +
                        ")");
        };
        if (key == "rewarded") {
            if (!parseAvailability(value, next.rewarded))
                return badValue("ready|none|mix");
        } else if (key == "interstitial") {
            if (!parseAvailability(value, next.interstitial))
                return badValue("ready|none|mix");
        } else if (key == "outcome") {
            if (value == "reward")
                next.outcome = Outcome::Reward;
            else if (value == "close")
                next.outcome = Outcome::Close;
            else if (value == "fail")
                next.outcome = Outcome::Fail;
            else if (value == "mix")
                next.outcome = Outcome::Mix;
            else
                return badValue("reward|close|fail|mix");
        } else if (key == "order") {
            if (value == "reward-first")
                next.order = Order::RewardFirst;
            else if (value == "close-first")
                next.order = Order::CloseFirst;
            else
                return badValue("reward-first|close-first");
        } else if (key == "duration") {
            float d = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
            // from_chars stops at the first character it cannot use, so "2.5s" is refused because
            // p is not at the end. It also reads "inf" and "nan", which is why the number must be
            // finite.
            if (value.empty() || ec != std::errc() || p != value.data() + value.size() ||
                !std::isfinite(d) || d < 0)
                return badValue("seconds, 0 or more");
            next.duration = d;
        } else {
            return fail("unknown key " + quoted(key) + " (keys: " + kKeys + ")");
        }
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    *this = next;
    return true;
}

std::optional<AdsBehaviour> AdsBehaviour::parse(std::string_view settings, std::string* error) {
    // Starts from the default values, so keys the text leaves out keep their defaults.
    AdsBehaviour b;
    if (!b.apply(settings, error))
        return std::nullopt;
    return b;
}

std::string AdsBehaviour::toString() const {
    char d[32];
    // Nine significant digits are enough to tell any two floats apart; 0.1f is written as
    // 0.100000001.
    std::snprintf(d, sizeof d, "%.9g", static_cast<double>(duration));
    return std::string("rewarded=") + availabilityName(rewarded) +
           ",interstitial=" + availabilityName(interstitial) + ",outcome=" + outcomeName(outcome) +
           ",order=" + (order == Order::RewardFirst ? "reward-first" : "close-first") +
           ",duration=" + d;
}

}  // namespace sl
