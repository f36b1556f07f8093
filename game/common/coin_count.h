// Coins shown arriving or leaving: every screen that counts coins counts them
// in equal integer steps (step = amount / divisions), one step after each short
// wait, for at most 1000 steps. The screens differ in the divisions, the wait
// and when they write the profile; the count itself is this one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sl::game {

class CoinCount {
public:
    static constexpr int kMaxSteps = 1000;

    CoinCount(std::int32_t amount, std::int32_t divisions)
        : remaining_(amount), step_(divisions > 0 ? amount / divisions : 0) {}

    std::int32_t step() const { return step_; }
    std::int32_t remaining() const { return remaining_; }

    /// The check after each wait: true once nothing remains (the remainder then
    /// reads 0). A step that overshoots leaves a negative remainder, so the
    /// amount paid is step × steps taken.
    bool finished() {
        if (remaining_ > 0)
            return false;
        remaining_ = 0;
        return true;
    }

    /// Takes one step off the remainder and returns its size.
    std::int32_t take() {
        remaining_ = addSaturated(remaining_, -step_);
        ++steps_;
        return step_;
    }

    /// True after the 1000th step: the count stops there, paid or not (a step
    /// of 0 never pays).
    bool outOfSteps() const { return steps_ >= kMaxSteps; }

    /// What a count of `amount` pays when it runs to its end: whole steps, the
    /// last one past the amount, at most 1000 of them; nothing when the step
    /// is 0. Screens that pay a reward before (or while) showing it count pay
    /// this, so the count shown and the coins paid agree.
    static std::int32_t payout(std::int32_t amount, std::int32_t divisions) {
        const CoinCount count(amount, divisions);
        if (count.step_ <= 0 || amount <= 0)
            return 0;
        const std::int64_t steps = std::min<std::int64_t>(
            (std::int64_t{amount} + count.step_ - 1) / count.step_, kMaxSteps);
        return mulSaturated(count.step_, static_cast<std::int32_t>(steps));
    }

    /// a + b held to the 32-bit range, for balances that grow by steps.
    static std::int32_t addSaturated(std::int32_t a, std::int32_t b) {
        const std::int64_t sum = std::int64_t{a} + b;
        if (sum > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        if (sum < std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(sum);
    }

    /// a × b held to the 32-bit range.
    static std::int32_t mulSaturated(std::int32_t a, std::int32_t b) {
        const std::int64_t product = std::int64_t{a} * b;
        if (product > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
        if (product < std::numeric_limits<std::int32_t>::min())
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(product);
    }

private:
    std::int32_t remaining_;
    std::int32_t step_;
    int steps_ = 0;
};

}  // namespace sl::game
