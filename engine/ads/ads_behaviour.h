// How the advert simulator behaves, set from the command line (--ads SETTINGS) or
// the `ads SETTINGS` script command. SETTINGS is a comma list of key=value:
//
//   rewarded=ready|none|mix       whether rewarded videos are available
//   interstitial=ready|none|mix   whether interstitials load
//   outcome=reward|close|fail|mix how a shown advert ends
//   order=reward-first|close-first  which of "rewarded" and "closed" comes first
//   duration=SECONDS              how long a shown advert plays (0: it ends in
//                                 the frame it opens, the frame after the show)
//
// Keys not given keep their value; the defaults are "mix" (a realistic blend
// drawn from the world's seeded random numbers), reward-first and 0 s.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sl {

struct AdsBehaviour {
    enum class Availability { Mix, Ready, None };
    enum class Outcome { Mix, Reward, Close, Fail };
    enum class Order { RewardFirst, CloseFirst };

    Availability rewarded = Availability::Mix;
    Availability interstitial = Availability::Mix;
    Outcome outcome = Outcome::Mix;
    Order order = Order::RewardFirst;
    /// Seconds of real time a shown advert plays.
    float duration = 0;

    /// The default behaviour with `settings` applied; nullopt with a message
    /// when they are bad. Empty settings give the default.
    [[nodiscard]] static std::optional<AdsBehaviour> parse(std::string_view settings,
                                                           std::string* error = nullptr);
    /// Applies the keys of `settings` to this behaviour; when they are bad
    /// nothing changes and the message says why.
    [[nodiscard]] bool apply(std::string_view settings, std::string* error = nullptr);
    /// The behaviour as settings text that parses back to it.
    std::string toString() const;

    bool operator==(const AdsBehaviour&) const = default;
};

}  // namespace sl
